#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/row_cells.h"

namespace melvorin {

// The pixel width of a Windows-1251 text in the grid's font; asked from several threads at once.
class TextWidthMeasure {
 public:
  TextWidthMeasure();
  virtual ~TextWidthMeasure() = default;
  virtual int width(std::string_view text) const = 0;
  // No character is wider than this: a text of n characters is at most n times as wide.
  virtual int widestCharacter() const = 0;
  // Tells this measure from every other one made in the process; a copy measures alike and keeps it.
  // Widths measured earlier are known to be this measure's own by it, not by an address a later
  // measure could take.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
};

// The widest shown text of each of columns 1 to 9 among some rows, and its whole text's length.
struct WidestTexts {
  std::array<int, kColumnCount> width{};
  std::array<int, kColumnCount> length{};

  // Takes in the widest texts of rows that come after these: only a strictly wider one counts, so that
  // among equally wide cells the upper one does.
  void addLaterRows(const WidestTexts& later);
};

// Finds the widest texts of rows given one after the other in row order.
class WidestTextFinder {
 public:
  explicit WidestTextFinder(const TextWidthMeasure& measure);
  void add(const RowCells& cells);
  const WidestTexts& widest() const { return widest_; }

 private:
  const TextWidthMeasure& measure_;
  std::size_t widestCharacter_;
  WidestTexts widest_;
};

// The widest texts of every row of a table, and the measure that found them.
struct MeasuredRows {
  std::uint64_t measureSerial = 0;
  WidestTexts widest;
};

}  // namespace melvorin
