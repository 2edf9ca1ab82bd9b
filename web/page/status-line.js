// The bar's status line, where the page tells the player what it did.
const statusLine = document.getElementById('status');

export function say(text) {
  statusLine.textContent = text;
  if (text) document.body.dataset.shown = '';
}
