// Converts 8x16 Linux console fonts (PSF1 or PSF2, gzip-compressed, with a
// Unicode table) into the 256 glyphs of code page 437, 16 bytes each, in
// the order of the codes. Each glyph comes from the first font that has it
// (the fonts are subsets of one typeface); fails when none has a glyph.
// CP437.js is the page's generated table of code page 437 (cp437Unicode).
// Usage: node make-font.mjs OUT.bin CP437.js FONT.psf.gz...
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gunzipSync } from 'node:zlib';

const [outPath, tablePath, ...fontPaths] = process.argv.slice(2);
const { cp437Unicode } = await import(pathToFileURL(resolve(tablePath)).href);

// Look-alikes for characters a console font may lack.
const substitutes = new Map([
  [0x25ba, 0x25b6],  // black right-pointing pointer: triangle
  [0x25c4, 0x25c0],  // black left-pointing pointer: triangle
  [0x00a0, 0x0020],  // no-break space: space
]);

function readFont(path) {
  let data = readFileSync(path);
  if (data[0] === 0x1f && data[1] === 0x8b) data = gunzipSync(data);
  const font = parse(data);
  if (font.width !== 8 || font.height !== 16) throw new Error(`${path} is ${font.width}x${font.height}, not 8x16`);
  return font;
}

function parse(font) {
  if (font[0] === 0x36 && font[1] === 0x04) {
    const mode = font[2];
    const height = font[3];
    const count = mode & 1 ? 512 : 256;
    if (!(mode & 2)) throw new Error('the font has no Unicode table');
    const glyphs = font.subarray(4, 4 + count * height);
    const map = new Map();
    let at = 4 + count * height;
    for (let glyph = 0; glyph < count; glyph++) {
      let inSequence = false;
      for (;;) {
        const value = font.readUInt16LE(at);
        at += 2;
        if (value === 0xffff) break;
        if (value === 0xfffe) inSequence = true;
        else if (!inSequence && !map.has(value)) map.set(value, glyph);
      }
    }
    return { width: 8, height, glyphs, bytesPerGlyph: height, map };
  }
  if (font.readUInt32LE(0) === 0x864ab572) {
    const headerSize = font.readUInt32LE(8);
    const flags = font.readUInt32LE(12);
    const count = font.readUInt32LE(16);
    const bytesPerGlyph = font.readUInt32LE(20);
    const height = font.readUInt32LE(24);
    const width = font.readUInt32LE(28);
    if (!(flags & 1)) throw new Error('the font has no Unicode table');
    const glyphs = font.subarray(headerSize, headerSize + count * bytesPerGlyph);
    const map = new Map();
    const at = headerSize + count * bytesPerGlyph;
    const text = font.subarray(at);
    let glyph = 0;
    let inSequence = false;
    for (let i = 0; i < text.length && glyph < count;) {
      const byte = text[i];
      if (byte === 0xff) { glyph++; inSequence = false; i++; continue; }
      if (byte === 0xfe) { inSequence = true; i++; continue; }
      const decoded = new TextDecoder().decode(text.subarray(i, i + 4)).codePointAt(0);
      const size = decoded < 0x80 ? 1 : decoded < 0x800 ? 2 : decoded < 0x10000 ? 3 : 4;
      if (!inSequence && !map.has(decoded)) map.set(decoded, glyph);
      i += size;
    }
    return { width, height, glyphs, bytesPerGlyph, map };
  }
  throw new Error('not a PSF font');
}

const fonts = fontPaths.map(readFont);

function glyphOf(codePoint) {
  for (const candidate of [codePoint, substitutes.get(codePoint)]) {
    for (const font of fonts) {
      const glyph = font.map.get(candidate);
      if (glyph !== undefined) return font.glyphs.subarray(glyph * font.bytesPerGlyph, (glyph + 1) * font.bytesPerGlyph);
    }
  }
  return undefined;
}

const out = Buffer.alloc(256 * 16);
const missing = [];
for (let code = 0; code < 256; code++) {
  if (code === 0) continue;  // code 0 shows as a blank
  const glyph = glyphOf(cp437Unicode[code]);
  if (glyph === undefined) {
    missing.push(`${code.toString(16)} (U+${cp437Unicode[code].toString(16).padStart(4, '0')})`);
    continue;
  }
  out.set(glyph, code * 16);
}
if (missing.length > 0) {
  console.error(`${fontPaths.join(', ')} lack glyphs of code page 437: ${missing.join(', ')}`);
  process.exit(1);
}
writeFileSync(outPath, out);
