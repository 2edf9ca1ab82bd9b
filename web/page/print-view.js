// A printed sheet on the page: its lines, and the print view that the
// browser prints (the lines in the PC font).
import { textOfCp437 } from './cp437.js';
import { cellHeight, cellWidth, font } from './screen.js';
import { columns } from './screen-size.js';

// The sheet's lines: the bytes between CR LF pairs.
export function sheetLines(bytes) {
  const lines = [[]];
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] === 13 && bytes[i + 1] === 10) {
      lines.push([]);
      i++;
    } else {
      lines[lines.length - 1].push(bytes[i]);
    }
  }
  if (lines[lines.length - 1].length === 0) lines.pop();
  return lines;
}

// The print view: the lines in the PC font, black on white, and as text,
// which is what the printer gets (style.css) and screen readers read.
export function showPrintView(printView, lines) {
  const sheet = document.createElement('canvas');
  sheet.width = columns * cellWidth;
  sheet.height = Math.max(1, lines.length) * cellHeight;
  const sheetContext = sheet.getContext('2d');
  const sheetImage = sheetContext.createImageData(sheet.width, sheet.height);
  const sheetPixels = new Uint32Array(sheetImage.data.buffer);
  sheetPixels.fill(0xffffffff);
  lines.forEach((line, row) => {
    line.slice(0, columns).forEach((byte, column) => {
      for (let y = 0; y < cellHeight; y++) {
        const bits = font[byte * cellHeight + y];
        const at = (row * cellHeight + y) * sheet.width + column * cellWidth;
        for (let x = 0; x < cellWidth; x++) if (bits & (0x80 >> x)) sheetPixels[at + x] = 0xff000000;
      }
    });
  });
  sheetContext.putImageData(sheetImage, 0, 0);
  sheet.setAttribute('aria-hidden', 'true');
  const text = document.createElement('pre');
  text.className = 'visually-hidden';
  text.textContent = lines.map((line) => textOfCp437(line)).join('\n');
  printView.replaceChildren(sheet, text);
  printView.dataset.lines = String(lines.length);
}
