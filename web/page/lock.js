// One tab at a time: two tabs would each keep a copy of the files and
// overwrite each other's saves. The program starts while the tab asks for
// the lock (the browser's answer can come after the first frame); its
// files are read, and its keys taken, only once the tab holds it, which it
// then keeps until it is closed. A tab that waits shows no screen.
import { discardKeys } from './key-queue.js';
import { hideScreen, showScreen } from './screen.js';
import { say } from './status-line.js';

let lockHeld = navigator.locks ? null : Promise.resolve();
let waiting = false;

// Whether another tab has the lock and this one waits for it.
export function waitingForTheLock() {
  return waiting;
}

export function theLock() {
  if (lockHeld) return lockHeld;
  const asked = window.quartokLock || Promise.resolve(false);
  lockHeld = asked.then((held) => {
    if (held) return undefined;
    waiting = true;
    discardKeys();
    hideScreen();
    say('QUARTOK is open in another tab. It starts here when that tab is closed.');
    document.body.dataset.run = 'waiting';
    return new Promise((granted) => navigator.locks.request('quartok', () => holdTheLock(granted)));
  });
  return lockHeld;
}

// Keeps the lock for as long as the tab is open.
function holdTheLock(granted) {
  waiting = false;
  say('');
  showScreen();
  granted();
  return new Promise(() => {});
}
