#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/song_table.h"

namespace melvorin {

// The texts that find looks in: columns 1 to 9 of every data row, folded by UpCaseRus unless the search
// is case-sensitive, kept side by side in one block so that a search is one pass of memmem over it.
// Cells are numbered in reading order: cell (row, column) is (row - 1) * 9 + column - 1.
class SearchableCells {
 public:
  static constexpr int kSearchedColumns = kColumnCount - 1;

  SearchableCells() = default;
  SearchableCells(const SongTable& table, bool caseSensitive);

  int rowCount() const { return rowCount_; }
  std::size_t cellCount() const { return ends_.size(); }
  static std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kSearchedColumns + static_cast<std::size_t>(column - 1);
  }
  static int rowOf(std::size_t cell) { return static_cast<int>(cell / kSearchedColumns) + 1; }
  static int columnOf(std::size_t cell) { return static_cast<int>(cell % kSearchedColumns) + 1; }

  // The first cell of [first, last) whose text contains `needle`; an empty needle matches nothing.
  std::optional<std::size_t> firstMatch(std::string_view needle, std::size_t first, std::size_t last) const;
  // The last such cell.
  std::optional<std::size_t> lastMatch(std::string_view needle, std::size_t first, std::size_t last) const;

 private:
  std::size_t begin(std::size_t cell) const { return cell == 0 ? 0 : ends_[cell - 1] + 1; }

  // The texts, each followed by a zero byte, which folded texts never hold.
  std::string texts_;
  std::vector<std::uint32_t> ends_;
  int rowCount_ = 0;
};

}  // namespace melvorin
