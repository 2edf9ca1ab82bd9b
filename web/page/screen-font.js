// The screen font, loaded once; the page's head starts the download.
// Should it fail, the run starts without it and the bar says so.
import { useFont } from './screen.js';
import { say } from './status-line.js';

let fontLoaded = null;

export function theFont() {
  if (!fontLoaded) {
    fontLoaded = (window.quartokFont || fetch('font.bin').then((response) => response.arrayBuffer()))
      .then((bytes) => useFont(new Uint8Array(bytes)))
      .catch((error) => say(`The screen font could not be loaded (${error}).`));
  }
  return fontLoaded;
}
