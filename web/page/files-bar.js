// The files bar under the screen: the saved .PLR files, each a button that
// downloads it, and the upload of a file into the browser's storage.
import { canvas } from './screen.js';
import { download } from './download.js';
import { offerSheet } from './print-job.js';
import { programIsReady, storedFileName } from './program.js';
import { canShareFiles, shareButton } from './share.js';
import { say } from './status-line.js';
import { savedFile, savedFiles, storageIsRead, storeFile } from './storage.js';

const fileList = document.getElementById('files');
const upload = document.getElementById('upload');
const confirmation = document.getElementById('confirm');
const largestUpload = 65536;

let filesShown = '';
let refreshPending = false;

export function refreshFiles() {
  refreshPending = false;
  const names = savedFiles();
  const key = names.join('\n');
  if (key === filesShown) return;
  filesShown = key;
  fileList.replaceChildren(...names.map((name) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.title = `Download ${name}`;
    button.addEventListener('click', () => {
      const bytes = savedFile(name);
      download(name, new Blob([bytes], { type: 'application/octet-stream' }));
      canvas.focus();  // the next key goes to the game again
    });
    item.append(button);
    if (canShareFiles()) {
      item.append(' ', shareButton(`Share ${name}`, name, 'application/octet-stream', () => savedFile(name)));
    }
    return item;
  }));
  if (names.length === 0) {
    const item = document.createElement('li');
    item.textContent = 'none yet';
    fileList.append(item);
  }
}

// After a frame: the files, and the sheet of the character drawn.
export function refreshFilesSoon() {
  if (refreshPending) return;
  refreshPending = true;
  requestAnimationFrame(() => {
    refreshFiles();
    offerSheet();
  });
}

function askToReplace(name) {
  return new Promise((resolve) => {
    confirmation.querySelector('.question').textContent = `${name} is already saved. Replace it with the uploaded file?`;
    confirmation.hidden = false;
    const answer = (replace) => {
      confirmation.hidden = true;
      canvas.focus();
      resolve(replace);
    };
    confirmation.querySelector('.replace').onclick = () => answer(true);
    confirmation.querySelector('.keep').onclick = () => answer(false);
    confirmation.querySelector('.replace').focus();
  });
}

async function storeUpload(file) {
  const { name, refusal } = storedFileName(file.name);
  if (refusal) {
    say(`${file.name} was not stored: ${refusal}, so no save could use its name.`);
    return;
  }
  if (file.size > largestUpload) {
    say(`${file.name} was not stored: it is ${file.size} bytes, far more than a character file holds.`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (savedFiles().includes(name) && !(await askToReplace(name))) {
    say(`${name} was kept as it was.`);
    return;
  }
  try {
    await storeFile(name, bytes);
    say(`Stored ${file.name} as ${name}: load it with 7, 2, ${name.slice(0, -4)}.`);
  } catch (error) {
    say(`${name} could not be kept in the browser's storage (${error}).`);
  }
  refreshFiles();
}

upload.addEventListener('change', () => {
  const [file] = upload.files;
  upload.value = '';
  if (file && storageIsRead() && programIsReady()) {
    storeUpload(file);
  } else if (file) {
    // Before the tab holds the lock the saved files are not read, and
    // another tab may be changing them.
    say(`${file.name} was not stored: QUARTOK has not started in this tab yet; upload it again once it has.`);
  }
  canvas.focus();
});
