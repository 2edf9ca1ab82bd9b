// Writes the screen font's licence beside the page: a line naming where the
// font comes from, then the Terminus section of the copyright file of the
// Debian package the font is converted from, taken word for word.
// usage: node copy-font-licence.mjs OUT COPYRIGHT_FONTS_GZ
import { readFileSync, writeFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

const [out, copyright] = process.argv.slice(2);
const text = gunzipSync(readFileSync(copyright)).toString('utf8');
const first = text.indexOf('Terminus Font is licensed under the SIL Open Font License');
const lastLine = 'OTHER DEALINGS IN THE FONT SOFTWARE.';
const last = first < 0 ? -1 : text.indexOf(lastLine, first);
if (last < 0) {
  console.error(`${copyright}: no Terminus Font licence found`);
  process.exit(1);
}
const source =
  "The screen font (inside the page's script) holds 256 glyphs converted at\n" +
  'build time from the Terminus Bold VGA 8x16 console fonts\n' +
  "(FullGreek-TerminusBoldVGA16 and Uni2-TerminusBoldVGA16) of Debian's\n" +
  'console-setup-linux package, under this licence:\n\n';
writeFileSync(out, source + text.slice(first, last + lastLine.length) + '\n');
