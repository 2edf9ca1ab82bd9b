// Code page 437, the PC character set, as the page shows it; the table
// itself is the program's, generated at build time (cp437-table.js).
import { cp437Unicode } from './cp437-table.js';

// CP437 bytes as a JavaScript string of the characters they show.
export function textOfCp437(bytes) {
  let text = '';
  for (const byte of bytes) text += String.fromCodePoint(cp437Unicode[byte]);
  return text;
}
