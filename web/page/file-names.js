// The name an uploaded character file is stored under: the name a save of
// a character of that name would use (its first eight characters plus
// ".PLR", letters a to z in upper case), or the reason no save could use it.
import { cp437OfUnicode, cp437Unicode } from './cp437.js';

const refusedCharacters = '"+,:;<=>[]|*?/\\';

// { name } for a name a save accepts, { refusal } otherwise.
export function storedFileName(uploadedName) {
  const dot = uploadedName.lastIndexOf('.');
  const base = dot >= 0 ? uploadedName.slice(0, dot) : uploadedName;
  const characters = [...base].slice(0, 8);
  if (characters.length === 0) return { refusal: 'the name is empty' };
  let name = '';
  for (const character of characters) {
    const code = cp437OfUnicode(character.codePointAt(0));
    if (code < 0) return { refusal: `"${character}" is not a character of the PC character set` };
    if (code < 32 || code === 127) return { refusal: 'the name holds a control character' };
    if (character === '.') return { refusal: 'a point in the first eight characters leaves two points in the name' };
    if (refusedCharacters.includes(character)) return { refusal: `a file name may not hold "${character}"` };
    name += code >= 0x61 && code <= 0x7a ? character.toUpperCase() : String.fromCodePoint(cp437Unicode[code]);
  }
  return { name: `${name}.PLR` };
}
