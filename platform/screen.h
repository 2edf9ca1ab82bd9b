// The text screen as plain data: 25 rows of 80 cells, each a code page 437
// character with a PC colour attribute, plus the cursor. The console model
// writes it; the terminal backend renders it.
#pragma once

#include <array>
#include <cstdint>

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

// PC text attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
constexpr std::uint8_t attributeForeground(std::uint8_t attribute) { return attribute & 0x0F; }
constexpr std::uint8_t attributeBackground(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr bool attributeBlinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { hidden, underline, block };

struct Screen {
  std::array<std::array<Cell, screenColumns>, screenRows> cells{};
  int cursorRow = 1;     // 1 to 25
  int cursorColumn = 1;  // 1 to 80
  CursorShape cursorShape = CursorShape::hidden;

  Cell& at(int row, int column) { return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]; }
  const Cell& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  bool operator==(const Screen&) const = default;
};
