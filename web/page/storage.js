// The browser's storage (IndexedDB) as the program's current directory:
// each run's file system reads the saved files from it, and writes its
// files back to it.
import { say } from './status-line.js';

export const storageDirectory = '/quartok';

let fileSystem = null;  // the running instance's FS
// The program reads no key (and so reaches no file) before the saved files
// have been read from the browser's storage.
let storageReady = false;

export function storageIsRead() {
  return fileSystem !== null && storageReady;
}

// A new run reads the storage anew.
export function forgetStorage() {
  storageReady = false;
}

export function savedFiles() {
  if (!fileSystem || !storageReady) return [];
  return fileSystem.readdir(storageDirectory).filter((name) => /\.PLR$/.test(name)).sort();
}

export function savedFile(name) {
  return fileSystem.readFile(`${storageDirectory}/${name}`);
}

// Writes the browser's copy of the files to its storage.
function persist() {
  return new Promise((resolve, reject) => {
    fileSystem.syncfs(false, (error) => (error ? reject(error) : resolve()));
  });
}

// Writes a file into the current directory and then to the storage.
export function storeFile(name, bytes) {
  fileSystem.writeFile(`${storageDirectory}/${name}`, bytes);
  return persist();
}

// Mounts the browser's storage as the program's current directory and
// reads the saved files into it; `read` follows.
export function mountStorage(fs, read) {
  fileSystem = fs;
  fs.mkdir(storageDirectory);
  fs.mount(fs.filesystems.IDBFS, {}, storageDirectory);
  fs.chdir(storageDirectory);
  fs.syncfs(true, (error) => {
    if (error) say(`The browser's storage could not be read (${error}); files saved now may not be kept.`);
    storageReady = true;
    read();
  });
}
