// The browser's storage (IndexedDB) behind the program's current directory.
// A run's files live in memory; the storage is read into them once the tab
// holds the lock, and each write to the storage (the program's fsync, an
// upload) stores only the files this tab changed and deletes only the files
// this tab removed since it read or last wrote them. A copy that lacks a
// file some other tab stored therefore never deletes it.
import { say } from './status-line.js';

export const storageDirectory = '/quartok';

// The database, its records and their keys ('/quartok/NAME' holding
// { timestamp, mode, contents }) keep the layout of the files saved by
// earlier versions of the page.
const databaseName = storageDirectory;
const databaseVersion = 21;
const storeName = 'FILE_DATA';

// The running instance's FS (`fs`) and what this tab knows the storage to
// hold (`known`: name -> { contents, mode }, as read or last written).
let storage = null;
// The program reads no key (and so reaches no file) before the saved files
// have been read from the browser's storage.
let storageReady = false;
let openDatabase = null;  // a promise of the connection, kept for the tab
// Reads and writes of the storage, one after the other.
let storageWork = Promise.resolve();

export function storageIsRead() {
  return storage !== null && storageReady;
}

// A new run reads the storage anew.
export function forgetStorage() {
  storageReady = false;
}

export function savedFiles() {
  if (!storageIsRead()) return [];
  return storage.fs.readdir(storageDirectory).filter((name) => /\.PLR$/.test(name)).sort();
}

export function savedFile(name) {
  return storage.fs.readFile(pathOf(name));
}

function database() {
  if (!openDatabase) {
    openDatabase = new Promise((resolve, reject) => {
      const request = indexedDB.open(databaseName, databaseVersion);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(storeName)
          ? request.transaction.objectStore(storeName) : db.createObjectStore(storeName);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        // Another version of the page upgrading the database gets it; the
        // next read or write here opens it again.
        db.onversionchange = () => {
          db.close();
          openDatabase = null;
        };
        resolve(db);
      };
      request.onerror = () => reject(request.error);
    });
    openDatabase.catch(() => { openDatabase = null; });
  }
  return openDatabase;
}

// A file's path in the run's directory, which is also its key in the storage.
function pathOf(name) {
  return `${storageDirectory}/${name}`;
}

// The name of a file directly in the directory, or null for any other key.
function nameOfKey(key) {
  const name = typeof key === 'string' && key.startsWith(`${storageDirectory}/`) ? key.slice(storageDirectory.length + 1) : '';
  return name !== '' && !name.includes('/') ? name : null;
}

function transactionDone(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error || new Error('the write was aborted'));
  });
}

function queued(work) {
  const done = storageWork.then(work);
  storageWork = done.catch(() => {});
  return done;
}

// The stored files, name -> record.
async function readStoredFiles(fs) {
  const db = await database();
  const transaction = db.transaction(storeName, 'readonly');
  const files = new Map();
  transaction.objectStore(storeName).openCursor().onsuccess = (event) => {
    const cursor = event.target.result;
    if (!cursor) return;
    const name = nameOfKey(cursor.key);
    if (name && cursor.value && fs.isFile(cursor.value.mode)) files.set(name, cursor.value);
    cursor.continue();
  };
  await transactionDone(transaction);
  return files;
}

// Reads the saved files into the run's directory; `read` follows.
export function readStorage(read) {
  const current = storage;
  queued(async () => {
    try {
      for (const [name, record] of await readStoredFiles(current.fs)) {
        const path = pathOf(name);
        current.fs.writeFile(path, new Uint8Array(record.contents));
        current.fs.chmod(path, record.mode);
        if (record.timestamp instanceof Date) current.fs.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
        current.known.set(name, { contents: current.fs.readFile(path), mode: current.fs.lstat(path).mode });
      }
    } catch (error) {
      say(`The browser's storage could not be read (${error}); files saved now may not be kept.`);
    }
  }).then(() => {
    if (storage !== current) return;
    storageReady = true;
    read();
  });
}

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, at) => byte === b[at]);
}

// The regular files of the directory, name -> { contents, mode, timestamp }.
function filesInDirectory(fs) {
  const files = new Map();
  for (const name of fs.readdir(storageDirectory)) {
    if (name === '.' || name === '..') continue;
    const path = pathOf(name);
    const stat = fs.lstat(path);
    if (fs.isFile(stat.mode)) files.set(name, { contents: fs.readFile(path), mode: stat.mode, timestamp: stat.mtime });
  }
  return files;
}

// Stores the files of the run's directory that differ from what this tab
// knows the storage to hold, and deletes the ones this tab removed, in one
// transaction that has reached the disk when this resolves.
async function writeChanges(current) {
  const files = filesInDirectory(current.fs);
  const changed = [...files].filter(([name, file]) => {
    const known = current.known.get(name);
    return !known || known.mode !== file.mode || !sameBytes(known.contents, file.contents);
  });
  const removed = [...current.known.keys()].filter((name) => !files.has(name));
  if (changed.length === 0 && removed.length === 0) return;
  const db = await database();
  const transaction = db.transaction(storeName, 'readwrite', { durability: 'strict' });
  const store = transaction.objectStore(storeName);
  for (const [name, file] of changed) store.put(file, pathOf(name));
  for (const name of removed) store.delete(pathOf(name));
  await transactionDone(transaction);
  for (const [name, file] of changed) current.known.set(name, { contents: file.contents, mode: file.mode });
  for (const name of removed) current.known.delete(name);
}

function writeStorage(current) {
  return queued(() => writeChanges(current));
}

// Writes a file into the current directory and then to the storage.
export function storeFile(name, bytes) {
  storage.fs.writeFile(pathOf(name), bytes);
  return writeStorage(storage);
}

// Mounts the run's directory, empty until `readStorage`, as the program's
// current directory. The program's fsync there writes to the storage and
// returns once that is done, so a save is durable when it returns: the save
// syncs the file and its folder, and under Asyncify emscripten's fsync calls
// the mount's syncfs below and waits for it. The browser tests prove it by
// reading IndexedDB right after a save, with nothing else writing it ("saving
// and loading: a saved character is loaded again after a reload of the page"
// in tests/files.test.mjs), and by closing a tab the moment its save returns
// ("a tab that waited for another: sees and keeps what the first kept" in
// tests/two-tabs.test.mjs).
export function mountStorage(fs) {
  const run = { fs, known: new Map() };
  const memory = fs.filesystems.MEMFS;
  const directoryType = {
    mount: (mount) => memory.mount(mount),
    syncfs: (mount, populate, done) => writeStorage(run).then(() => done(null), (error) => done(error)),
  };
  storage = run;
  fs.mkdir(storageDirectory);
  fs.mount(directoryType, {}, storageDirectory);
  fs.chdir(storageDirectory);
}
