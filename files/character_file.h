// The open character file: for writing, an output sink with no width whose
// bytes collect in a 512-byte buffer; for reading, the bytes with one byte
// of push-back and the end of the file at the last byte or at the first
// 1Ah, whichever comes first. Where the bytes come from or go to is a
// FileChannel: the disk, or memory in tests.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "shell/output_sink.h"

class FileChannel {
 public:
  virtual ~FileChannel() = default;
  // Up to `size` bytes; 0 at the end of the file. A failure ends the run.
  virtual std::size_t read(unsigned char* buffer, std::size_t size) = 0;
  // All of the bytes, or the run ends.
  virtual void write(const unsigned char* bytes, std::size_t size) = 0;
};

class CharacterFile final : public OutputSink {
 public:
  static constexpr std::size_t bufferSize = 512;
  static constexpr int endOfFile = -1;

  explicit CharacterFile(FileChannel& channel) : channel_(&channel) {}

  // Writing: no width, so no fit check and no wrapping; CR LF line ends.
  int roomLeft() const override { return -1; }
  bool atLineStart() const override { return atLineStart_; }
  void putCharacter(unsigned char character) override;
  void endLine() override;
  // Writes out what the buffer holds.
  void flush();

  // Reading: the next byte, or endOfFile from the end on (the 1Ah mark is
  // never consumed, so every later read reports the end again).
  int nextByte();
  // Gives a byte back; it is the next one read.
  void pushBack(unsigned char byte) { pushedBack_ = byte; }

 private:
  FileChannel* channel_;
  std::array<unsigned char, bufferSize> buffer_{};
  std::size_t fill_ = 0;      // bytes in the buffer
  std::size_t position_ = 0;  // reading: the next byte of the buffer
  std::optional<unsigned char> pushedBack_;
  bool atEnd_ = false;
  bool atLineStart_ = true;
};
