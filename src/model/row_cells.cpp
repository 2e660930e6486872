#include "model/row_cells.h"

#include <ostream>
#include <stdexcept>

namespace melvorin {

RowCells::RowCells(std::initializer_list<std::string_view> texts) {
  if (texts.size() > kColumnCount) throw std::invalid_argument("RowCells: more than ten texts");
  std::array<std::string_view, kColumnCount> all{};
  std::copy(texts.begin(), texts.end(), all.begin());
  *this = RowCells(all);
}

RowCells::RowCells(const std::array<std::string_view, kColumnCount>& texts) {
  // A row made without its number gets room for the one the table writes in: a scan's rows are made
  // on other threads, and growing each block again when the table numbers them was most of the fill.
  constexpr std::size_t kNumberRoom = 8;  // "V " and six digits
  std::size_t total = texts[0].empty() ? kNumberRoom : 0;
  for (const std::string_view text : texts) total += text.size();
  block_.reserve(total);
  for (std::size_t column = 0; column < kColumnCount; ++column) {
    block_ += texts[column];
    ends_[column] = static_cast<std::uint32_t>(block_.size());
  }
}

void RowCells::throwNoSuchColumn() { throw std::out_of_range("RowCells: no such column"); }

RowCells::Cell RowCells::operator[](std::size_t column) {
  if (column >= kColumnCount) throw std::out_of_range("RowCells: no such column");
  return Cell(*this, column);
}

void RowCells::set(std::size_t column, std::string_view text) {
  if (column >= kColumnCount) throw std::out_of_range("RowCells: no such column");
  if (block_.size() + text.size() > UINT32_MAX) throw std::length_error("RowCells: row too long");
  const std::size_t start = begin(column);
  const std::size_t oldLength = ends_[column] - start;
  block_.replace(start, oldLength, text);
  const auto shift = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(oldLength);
  for (std::size_t c = column; c < kColumnCount; ++c) ends_[c] = static_cast<std::uint32_t>(ends_[c] + shift);
}

std::ostream& operator<<(std::ostream& out, const RowCells::Cell& cell) { return out << cell.view(); }

}  // namespace melvorin
