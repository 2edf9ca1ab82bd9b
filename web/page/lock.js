// One tab at a time: two tabs would each keep a copy of the files and
// overwrite each other's saves. The first run waits for the lock (while it
// is instantiated), which the tab then keeps until it is closed.
import { say } from './status-line.js';

let lockHeld = navigator.locks ? null : Promise.resolve();

export function theLock() {
  if (lockHeld) return lockHeld;
  const asked = window.quartokLock || Promise.resolve(false);
  lockHeld = asked.then((held) => {
    if (held) return undefined;
    say('QUARTOK is open in another tab. It starts here when that tab is closed.');
    document.body.dataset.run = 'waiting';
    return new Promise((granted) => navigator.locks.request('quartok', () => holdTheLock(granted)));
  });
  return lockHeld;
}

// Keeps the lock for as long as the tab is open.
function holdTheLock(granted) {
  say('');
  granted();
  return new Promise(() => {});
}
