// The printer in a web page: each print job becomes the page's print view
// (the sheet in the PC font, printed through the browser's print dialog)
// and a text file the player can download. The printer is always there
// while the page can show the print view.
#pragma once

#include "platform/print_spooler.h"

PrintSpooler& browserPrintSpooler();
