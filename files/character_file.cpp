/*
 * Passes bytes to and from the channel through one buffer. Writing and reading share `fill_`, so
 * an object serves one direction. The last bytes written stay in the buffer until the caller
 * flushes.
 */
#include "files/character_file.h"

namespace {
constexpr unsigned char endOfFileMark = 0x1A;
}

void CharacterFile::putCharacter(unsigned char character) {
  if (fill_ == buffer_.size()) flush();
  buffer_[fill_++] = character;
  atLineStart_ = false;
}

void CharacterFile::endLine() {
  putCharacter('\r');
  putCharacter('\n');
  // Set after the two bytes, because putCharacter clears it.
  atLineStart_ = true;
}

void CharacterFile::flush() {
  if (fill_ == 0) return;
  std::size_t count = fill_;
  fill_ = 0;
  channel_->write(buffer_.data(), count);
}

int CharacterFile::nextByte() {
  if (pushedBack_) {
    unsigned char byte = *pushedBack_;
    pushedBack_.reset();
    return byte;
  }
  if (atEnd_) return endOfFile;
  if (position_ == fill_) {
    position_ = 0;
    fill_ = channel_->read(buffer_.data(), buffer_.size());
    if (fill_ == 0) {
      atEnd_ = true;
      return endOfFile;
    }
  }
  unsigned char byte = buffer_[position_];
  if (byte == endOfFileMark) {
    atEnd_ = true;
    return endOfFile;
  }
  ++position_;
  return byte;
}
