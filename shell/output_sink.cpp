#include "shell/output_sink.h"

#include <string>

#include "shell/number_format.h"

void printText(OutputSink& sink, std::string_view text) {
  int room = sink.roomLeft();
  // An empty text never ends a line; a long item at the start of a line is
  // written as it is and wraps.
  if (room >= 0 && !text.empty() && text.size() > static_cast<std::size_t>(room) && !sink.atLineStart()) {
    sink.endLine();
  }
  for (char c : text) sink.putCharacter(static_cast<unsigned char>(c));
}

void printNumber(OutputSink& sink, Number value) { printText(sink, formatNumber(value)); }

void endLine(OutputSink& sink) { sink.endLine(); }
