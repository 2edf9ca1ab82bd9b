// What a screen reader hears: the rows of a screen once when it appears,
// and while a line is typed only the character typed (or the one rubbed
// out), not the whole row again. The rows themselves stay readable in the
// page's hidden screen text.
const announcer = document.getElementById('announcer');
// Frames that follow each other closely are one change (a menu drawn row
// by row is announced once).
const settleMilliseconds = 120;

let pendingRows = new Map();  // row -> { before, after }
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
}

function announcePending() {
  settleTimer = null;
  const changes = [...pendingRows.entries()].sort(([a], [b]) => a - b).map(([, change]) => change);
  pendingRows = new Map();
  if (changes.length === 1) {
    const typed = typedChange(changes[0].before, changes[0].after);
    if (typed !== null) {
      speak(typed);
      return;
    }
  }
  const text = changes.map((change) => change.after.trimEnd()).filter((row) => row !== '').join('\n');
  if (text) speak(text);
}

// `changes`: the rows of a frame whose text changed ({ row, before, after },
// each row's 80 characters). `cursorMove`: where the cursor was and is;
// a frame that changes no row but moves the cursor one column on is a
// space typed at the end of a line.
export function announceRowChanges(changes, cursorMove) {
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
