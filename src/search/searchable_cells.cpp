/*
 * Copies the table's cells into one string, row by row, each closed by a zero byte, and searches
 * that string instead of the table. ends_ holds the offset of each closing zero, which turns a
 * hit's offset back into a cell index. Ranges of cells are half-open, and later table changes do
 * not show in the copy.
 */
#include "search/searchable_cells.h"

#include <string.h>

#include <algorithm>
#include <stdexcept>

#include "search/case_folding.h"

namespace melvorin {

SearchableCells::SearchableCells(const SongTable& table, bool caseSensitive) : rowCount_(table.rowCount()) {
  ends_.reserve(static_cast<std::size_t>(rowCount_) * kSearchedColumns);
  std::string folded;
  for (int row = 1; row <= rowCount_; ++row) {
    const RowCells& cells = table.rowCells(row);
    for (int column = 1; column <= kSearchedColumns; ++column) {
      const std::string_view text = cells[static_cast<std::size_t>(column)];
      if (caseSensitive)
        texts_ += text;
      else {
        UpCaseRus(text, folded);
        texts_ += folded;
      }
      // Checked before the cast, as a larger offset would wrap in 32 bits.
      if (texts_.size() >= UINT32_MAX) throw std::length_error("SearchableCells: table too big");
      // Cells "ab", "" and "c" give the ends 2, 3 and 5.
      ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
      texts_ += '\0';
    }
  }
}

std::optional<std::size_t> SearchableCells::firstMatch(std::string_view needle, std::size_t first,
                                                       std::size_t last) const {
  last = std::min(last, cellCount());
  if (needle.empty() || first >= last) return std::nullopt;
  const char* const base = texts_.data();
  std::size_t from = begin(first);
  const std::size_t to = ends_[last - 1];
  while (from < to) {
    const void* hit = ::memmem(base + from, to - from, needle.data(), needle.size());
    if (!hit) return std::nullopt;
    const auto position = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    // The cell the hit starts in. A case-sensitive text may hold a zero byte, so a hit can start on a
    // cell's closing zero or run past its end into the next cell, and then it is no match.
    const auto cell =
        static_cast<std::size_t>(std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(first),
                                                  ends_.begin() + static_cast<std::ptrdiff_t>(last), position) -
                                 ends_.begin());
    // With ends 2, 3 and 5, a hit at 4 falls in cell 2, while one at 2, a closing zero, maps to
    // cell 1, which begins at 3, and is refused.
    if (cell < last && position >= begin(cell) && position + needle.size() <= ends_[cell]) return cell;
    // One byte on, not a whole needle, so that a match overlapping the refused hit is still found.
    from = position + 1;
  }
  return std::nullopt;
}

std::optional<std::size_t> SearchableCells::lastMatch(std::string_view needle, std::size_t first,
                                                      std::size_t last) const {
  // Searches forward, resuming after each matching cell, so the range is scanned about once.
  std::optional<std::size_t> found;
  while (const std::optional<std::size_t> next = firstMatch(needle, first, last)) {
    found = next;
    first = *next + 1;
  }
  return found;
}

}  // namespace melvorin
