// What a screen reader hears: every row of a screen once when it appears
// (a reroll's six scores, not only those that changed), then only what
// changes: a warning written over a row as its own words, and while a line
// is typed only the character typed (or the one rubbed out). The rows
// themselves stay readable in the page's hidden screen text; what was
// spoken leaves the accessibility tree soon after, so that the screen's
// text is there once.
const announcer = document.getElementById('announcer');
// Frames that follow each other closely are one change (a menu drawn row
// by row is announced once).
const settleMilliseconds = 120;
// How long a spoken text stays in the accessibility tree.
const spokenMilliseconds = 1000;

let pendingRows = new Map();  // row -> { before, after }
let pendingScreen = null;     // a new screen's rows, or null
let settleTimer = null;

function spoken(character) {
  return character === ' ' ? 'space' : character;
}

// One row where one cell changed: a character typed or rubbed out.
function typedChange(before, after) {
  const differing = [];
  for (let i = 0; i < after.length && differing.length < 2; i++) if (before[i] !== after[i]) differing.push(i);
  if (differing.length !== 1) return null;
  const [at] = differing;
  return after[at] === ' ' ? `${spoken(before[at])} deleted` : spoken(after[at]);
}

function speak(text) {
  // A new node each time, so that the same character typed twice is
  // heard twice.
  const line = document.createElement('div');
  line.textContent = text;
  announcer.replaceChildren(line);
  setTimeout(() => line.setAttribute('aria-hidden', 'true'), spokenMilliseconds);
}

// What a change wrote over a row that showed something: the cells from the
// first to the last that differ; a row that was blank, the whole row.
function writtenOver({ before, after }) {
  if (before.trim() === '') return after.trim();
  let first = 0;
  while (first < after.length && before[first] === after[first]) first++;
  let last = after.length - 1;
  while (last > first && before[last] === after[last]) last--;
  return after.slice(first, last + 1).trim();
}

function announcePending() {
  settleTimer = null;
  const changes = [...pendingRows.entries()].sort(([a], [b]) => a - b).map(([, change]) => change);
  const screen = pendingScreen;
  pendingRows = new Map();
  pendingScreen = null;
  if (screen) {
    const text = screen.map((row) => row.trimEnd()).filter((row) => row !== '').join('\n');
    if (text) speak(text);
    return;
  }
  if (changes.length === 1) {
    const typed = typedChange(changes[0].before, changes[0].after);
    if (typed !== null) {
      speak(typed);
      return;
    }
  }
  const text = changes.map(writtenOver).filter((row) => row !== '').join('\n');
  if (text) speak(text);
}

// `changes`: the rows of a frame whose text changed ({ row, before, after },
// each row's 80 characters). `cursorMove`: where the cursor was and is;
// a frame that changes no row but moves the cursor one column on is a
// space typed at the end of a line. `newScreen`: the screen's 25 rows when
// it was cleared since the frame before, else null.
export function announceRowChanges(changes, cursorMove, newScreen) {
  if (newScreen) {
    pendingScreen = newScreen;
    pendingRows = new Map();
  } else if (pendingScreen) {
    for (const { row, after } of changes) pendingScreen[row] = after;
  }
  if (pendingScreen) {
    if (settleTimer === null) settleTimer = setTimeout(announcePending, settleMilliseconds);
    return;
  }
  if (changes.length === 1 && pendingRows.size === 0) {
    const typed = typedChange(changes[0].before, changes[0].after);
    if (typed !== null) {
      speak(typed);
      return;
    }
  }
  for (const { row, before, after } of changes) {
    const earlier = pendingRows.get(row);
    pendingRows.set(row, { before: earlier ? earlier.before : before, after });
  }
  if (changes.length === 0 && cursorMove && cursorMove.row === cursorMove.fromRow
      && cursorMove.column === cursorMove.fromColumn + 1 && pendingRows.size === 0) {
    speak('space');
    return;
  }
  if (pendingRows.size > 0 && settleTimer === null) settleTimer = setTimeout(announcePending, settleMilliseconds);
}
