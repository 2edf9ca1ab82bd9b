// The page's store of files: the program's one folder, kept in the
// browser's storage (IndexedDB). The stored files are read once the tab
// holds the lock; after that this tab's copy is what the storage holds, as
// each write changes the copy only once the browser has stored it. The
// program reads and writes its files here through the page contract
// (storedFile, storeFile); a write resolves once its transaction has
// reached the disk, or with the browser's refusal, so that the program
// reports a refused save. Nothing is ever deleted, so no tab removes a file
// another tab stored.
import { say } from './status-line.js';

// The database, its records and their keys ('/quartok/NAME' holding
// { timestamp, mode, contents }) keep the layout of the files saved by
// earlier versions of the page.
const databaseName = '/quartok';
const databaseVersion = 21;
const storeName = 'FILE_DATA';
const regularFile = 0o100000;
const fileTypeBits = 0o170000;
const newFileMode = regularFile | 0o666;

// name -> record, as the storage holds it; null until read.
let files = null;
// The name of the DOMException with which the storage could not be read,
// or ''.
let readRefusal = '';
let openDatabase = null;  // a promise of the connection, kept for the tab
// Reads and writes of the storage, one after the other.
let storageWork = Promise.resolve();
let persistenceAsked = false;

export function storageIsRead() {
  return files !== null;
}

// A new run reads the storage anew.
export function forgetStorage() {
  files = null;
  readRefusal = '';
}

export function savedFiles() {
  if (!storageIsRead()) return [];
  return [...files.keys()].filter((name) => /\.PLR$/.test(name)).sort();
}

// The bytes of a stored file, or undefined.
export function savedFile(name) {
  return files?.get(name)?.contents;
}

// The stored record of a file (with `keptByPage` for the page's own
// recovery file), or undefined.
export function savedRecord(name) {
  return files?.get(name);
}

function database() {
  if (!openDatabase) {
    openDatabase = new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined') throw new DOMException('this browser keeps no storage', 'NotSupportedError');
      const request = indexedDB.open(databaseName, databaseVersion);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(storeName)
          ? request.transaction.objectStore(storeName) : db.createObjectStore(storeName);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        // Another version of the page upgrading the database gets it, and
        // the browser may close it (its data cleared): the next read or
        // write opens it again.
        db.onversionchange = () => {
          db.close();
          openDatabase = null;
        };
        db.onclose = () => { openDatabase = null; };
        resolve(db);
      };
      request.onerror = () => reject(request.error);
    });
    openDatabase.catch(() => { openDatabase = null; });
  }
  return openDatabase;
}

// The name of a file directly in the folder, or null for any other key.
function nameOfKey(key) {
  const name = typeof key === 'string' && key.startsWith(`${databaseName}/`) ? key.slice(databaseName.length + 1) : '';
  return name !== '' && !name.includes('/') ? name : null;
}

function transactionDone(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error || new DOMException('the write was aborted', 'AbortError'));
  });
}

function queued(work) {
  const done = storageWork.then(work);
  storageWork = done.catch(() => {});
  return done;
}

// The stored files, name -> record.
async function readStoredFiles() {
  const db = await database();
  const transaction = db.transaction(storeName, 'readonly');
  const stored = new Map();
  transaction.objectStore(storeName).openCursor().onsuccess = (event) => {
    const cursor = event.target.result;
    if (!cursor) return;
    const name = nameOfKey(cursor.key);
    const record = cursor.value;
    if (name && record && (record.mode & fileTypeBits) === regularFile) {
      stored.set(name, { ...record, contents: new Uint8Array(record.contents) });
    }
    cursor.continue();
  };
  await transactionDone(transaction);
  return stored;
}

// Reads the stored files; `read` follows.
export function readStorage(read) {
  queued(async () => {
    try {
      files = await readStoredFiles();
    } catch (error) {
      files = new Map();
      readRefusal = refusalOf(error);
      say(`The browser's storage could not be read (${error}); files saved now may not be kept.`);
    }
  }).then(read);
}

// Asks the browser, once, to keep the storage rather than clear it when
// it runs short of room.
function askToPersist() {
  if (persistenceAsked) return;
  persistenceAsked = true;
  navigator.storage?.persist?.()?.catch(() => {});
}

// Stores `bytes` as the file `name` in one transaction, which has reached
// the disk when this resolves; a refusal rejects with the browser's
// DOMException, and the copy stays as the storage holds it. An existing
// file keeps its mode. `keptByPage` marks the page's own recovery file.
export function storeFile(name, bytes, { keptByPage = false } = {}) {
  return queued(async () => {
    const record = { timestamp: new Date(), mode: files.get(name)?.mode ?? newFileMode, contents: bytes };
    if (keptByPage) record.keptByPage = true;
    const db = await database();
    const transaction = db.transaction(storeName, 'readwrite', { durability: 'strict' });
    const done = transactionDone(transaction);
    transaction.objectStore(storeName).put(record, `${databaseName}/${name}`);
    // Committed at once, which a page being closed needs; a transaction
    // that has ended already says how in `done`.
    try {
      transaction.commit?.();
    } catch {
      // ended: see `done`
    }
    await done;
    files.set(name, record);
    askToPersist();
  });
}

function refusalOf(error) {
  return (error instanceof DOMException && error.name) || 'UnknownError';
}

// A file for the program (the page contract's storedFile): its bytes,
// undefined when there is none, or the name of the browser's refusal when
// the storage could not be read and this tab has not stored the file since.
export function storedFileOfProgram(name) {
  return savedFile(name) ?? (readRefusal || undefined);
}

// The program's write (the page contract's storeFile): '' once stored, or
// the name of the browser's refusal.
export function storeFileOfProgram(name, bytes) {
  return storeFile(name, bytes).then(() => '', refusalOf);
}
