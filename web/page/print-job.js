// The program's print job: its bytes are kept while it prints, then shown
// in the print view with the browser's print dialog. The bar offers the
// sheet of the character the program holds as a text file (after a reload
// too, once a character is loaded), which the program prints for it.
import { textOfCp437 } from './cp437.js';
import { download } from './download.js';
import { sheetLines, showPrintView } from './print-view.js';
import { printedSheet } from './program.js';
import { canvas } from './screen.js';
import { canShareFiles, shareButton } from './share.js';

const printView = document.getElementById('print-view');
const sheetLink = document.getElementById('sheet-download');

let printJob = null;

export function printerAvailable() {
  return typeof window.print === 'function' && printView !== null;
}

export function startPrintJob() {
  printJob = [];
}

export function printByte(byte) {
  if (printJob) printJob.push(byte);
}

export function finishPrintJob() {
  if (!printJob || !printerAvailable()) return false;
  const bytes = Uint8Array.from(printJob);
  printJob = null;
  try {
    showPrintView(printView, sheetLines(bytes));
  } catch (error) {
    return false;
  }
  // The dialog opens once the program has drawn its prompt and waits.
  setTimeout(() => window.print(), 0);
  return true;
}

export function cancelPrintJob() {
  printJob = null;
}

// Shows the sheet's text file and its share button while the program holds
// a character (asked of the program while it waits, after a frame).
export function offerSheet() {
  const held = printedSheet() !== null;
  sheetLink.hidden = !held;
  const share = document.getElementById('sheet-share');
  if (share) share.hidden = !held;
}

// The printed sheet as a text file: its lines with CR LF, as Unicode text.
function sheetText() {
  return sheetLines(printedSheet()).map((line) => `${textOfCp437(line)}\r\n`).join('');
}

sheetLink.addEventListener('click', () => {
  if (!printedSheet()) return;
  download('SHEET.TXT', new Blob([sheetText()], { type: 'text/plain;charset=utf-8' }));
  canvas.focus();
});

// Where the device can share files, the sheet's text can go to its share
// sheet too.
if (canShareFiles()) {
  const share = shareButton('Share the printed sheet', 'SHEET.TXT', 'text/plain', () => sheetText());
  share.id = 'sheet-share';
  share.hidden = true;
  sheetLink.after(' ', share);
}
