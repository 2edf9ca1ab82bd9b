// Where a print statement goes: the screen, the printer or an open
// character file. Items are written back to back; a sink with a width ends
// the line first when an item does not fit in what is left of it.
#pragma once

#include <string_view>

#include "shell/number.h"

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Characters left on the current line; a negative value for a sink
  // without a width (no fit check).
  virtual int roomLeft() const = 0;
  virtual bool atLineStart() const = 0;
  virtual void putCharacter(unsigned char character) = 0;
  virtual void endLine() = 0;
};

void printText(OutputSink& sink, std::string_view text);
void printNumber(OutputSink& sink, Number value);
void endLine(OutputSink& sink);
