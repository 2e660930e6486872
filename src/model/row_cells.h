#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

namespace melvorin {

inline constexpr int kColumnCount = 10;

// The ten texts of one row (Windows-1251; index = column, 0 = number and mark), kept back to back in
// one block: a big catalogue costs one allocation per row instead of one per cell.
class RowCells {
 public:
  class Cell;

  RowCells() = default;
  // The texts of columns 0, 1, ... in order; missing ones are empty.
  RowCells(std::initializer_list<std::string_view> texts);
  explicit RowCells(const std::array<std::string_view, kColumnCount>& texts);

  // Inline: the refresh reads every cell of a big table.
  std::string_view operator[](std::size_t column) const {
    if (column >= kColumnCount) throwNoSuchColumn();
    return std::string_view(block_).substr(begin(column), ends_[column] - begin(column));
  }
  Cell operator[](std::size_t column);
  void set(std::size_t column, std::string_view text);
  static constexpr std::size_t size() { return kColumnCount; }

  bool operator==(const RowCells&) const = default;

 private:
  [[noreturn]] static void throwNoSuchColumn();
  std::size_t begin(std::size_t column) const { return column == 0 ? 0 : ends_[column - 1]; }

  std::string block_;
  std::array<std::uint32_t, kColumnCount> ends_{};
};

// One cell of a row, to read as a text and to assign to.
class RowCells::Cell {
 public:
  Cell(RowCells& row, std::size_t column) : row_(row), column_(column) {}
  Cell& operator=(std::string_view text) {
    row_.set(column_, text);
    return *this;
  }
  operator std::string_view() const { return view(); }
  std::string_view view() const { return static_cast<const RowCells&>(row_)[column_]; }

  friend bool operator==(const Cell& cell, std::string_view text) { return cell.view() == text; }
  friend std::ostream& operator<<(std::ostream& out, const Cell& cell);

 private:
  RowCells& row_;
  std::size_t column_;
};

}  // namespace melvorin
