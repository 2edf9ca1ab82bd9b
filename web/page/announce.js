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

// One row that grew or shrank by a character at its end: the typing.
function typedChange(before, after) {
  if (after.length > before.length && after.startsWith(before) && after.length - before.length <= 2) {
    return [...after.slice(before.length)].map(spoken).join(' ');
  }
  if (before.length === after.length + 1 && before.startsWith(after)) return `${spoken(before.slice(-1))} deleted`;
  return null;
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
  const text = changes.map((change) => change.after).filter((row) => row.trim() !== '').join('\n');
  if (text) speak(text);
}

// `changes`: the rows of a frame whose text changed ({ row, before, after }).
export function announceRowChanges(changes) {
  for (const { row, before, after } of changes) {
    const earlier = pendingRows.get(row);
    pendingRows.set(row, { before: earlier ? earlier.before : before, after });
  }
  if (pendingRows.size > 0 && settleTimer === null) settleTimer = setTimeout(announcePending, settleMilliseconds);
}
