// Sharing through the device's share sheet (the Web Share API), where the
// browser can share files: a saved .PLR file, and the printed sheet as
// text. Elsewhere nothing is offered; download stays the way.
import { say } from './status-line.js';

function shareableFile(name, bytes, type) {
  return new File([bytes], name, { type });
}

export function canShareFiles() {
  if (typeof navigator.share !== 'function' || typeof navigator.canShare !== 'function') return false;
  try {
    return navigator.canShare({ files: [shareableFile('TEST.PLR', new Uint8Array(0), 'application/octet-stream')] });
  } catch (error) {
    return false;
  }
}

export function shareFile(name, bytes, type) {
  const file = shareableFile(name, bytes, type);
  navigator.share({ files: [file], title: name }).catch((error) => {
    // The player closing the share sheet is no failure.
    if (error && error.name !== 'AbortError') say(`${name} could not be shared (${error.message || error}).`);
  });
}

// A button that shares a file made by `bytesOf` when pressed.
export function shareButton(label, name, type, bytesOf) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.className = 'share';
  button.addEventListener('click', () => shareFile(name, bytesOf(), type));
  return button;
}
