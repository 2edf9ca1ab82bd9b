// The keys the player typed, queued until the program takes them; the
// program waits for one when none is queued.
import { storageIsRead } from './storage.js';

const keyQueue = [];
let keyWaiter = null;

export function queueKeys(keys) {
  keyQueue.push(...keys);
  wakeForKey();
}

export function wakeForKey() {
  if (keyWaiter && keyQueue.length > 0 && storageIsRead()) {
    const wake = keyWaiter;
    keyWaiter = null;
    delete document.body.dataset.input;
    wake();
  }
}

export function takeKey() {
  return storageIsRead() ? keyQueue.shift() : undefined;
}

export function discardKeys() {
  keyQueue.length = 0;
}

// The program waits for a key; the page says so on the body for tests.
export function keyArrival() {
  return new Promise((resolve) => {
    if (keyQueue.length > 0 && storageIsRead()) {
      resolve();
    } else {
      keyWaiter = resolve;
      document.body.dataset.input = 'waiting';
    }
  });
}

// At the start or the end of a run: no key queued, nobody waiting.
export function forgetKeys() {
  keyQueue.length = 0;
  keyWaiter = null;
}
