#include "model/column_widths.h"

#include <algorithm>

#include "model/shown_text.h"

namespace melvorin {

CharAdvanceMeasure::CharAdvanceMeasure(const std::array<int, 256>& advances)
    : advances_(advances), widest_(*std::max_element(advances.begin(), advances.end())) {}

int CharAdvanceMeasure::width(std::string_view text) const {
  int total = 0;
  for (const char c : text) total += advances_[static_cast<unsigned char>(c)];
  return total;
}

ColumnLayout layoutColumns(const SongTable& table, ColumnWidthMode mode, const ColumnWidthArray& stored,
                           const ColumnWidthArray& current, const TextWidthMeasure& measure, int gridLineWidth) {
  ColumnLayout layout;
  std::array<int, kColumnCount> bestWidth{};
  const auto widestCharacter = static_cast<std::size_t>(std::max(measure.widestCharacter(), 0));
  for (int row = 0; row <= table.rowCount(); ++row) {
    const RowCells& cells = table.rowCells(row);
    for (int column = 1; column < kColumnCount; ++column) {
      const std::string_view whole = cells[static_cast<std::size_t>(column)];
      // The column fits what the grid shows of its cells, and the widest cell's length is its whole text's.
      const std::string_view text = shownCellText(whole);
      // A text that cannot be wider than the best so far is not measured: most cells of a big table.
      if (text.size() * widestCharacter <= static_cast<std::size_t>(bestWidth[column])) continue;
      const int width = measure.width(text);
      if (width > bestWidth[column]) {
        bestWidth[column] = width;
        layout.widestTextLengths[column] = static_cast<int>(whole.size());
      }
    }
  }
  switch (mode) {
    case ColumnWidthMode::Fixed:
      layout.widths = kFixedColumnWidths;
      break;
    case ColumnWidthMode::Stored:
      // A width of 0 was never stored (a fresh profile): a column the user cannot see cannot be dragged.
      for (int column = 0; column < kColumnCount; ++column)
        layout.widths[column] =
            stored[column] > 0 ? std::min(stored[column], kMaxStoredColumnWidth) : kFixedColumnWidths[column];
      break;
    case ColumnWidthMode::WidestText:
      layout.widths[0] = current[0] > 0 ? current[0] : kFixedColumnWidths[0];
      for (int column = 1; column < kColumnCount; ++column)
        layout.widths[column] = bestWidth[column] + gridLineWidth + 3;
      break;
  }
  return layout;
}

}  // namespace melvorin
