#include "model/column_widths.h"

#include <algorithm>
#include <vector>

#include "model/shown_text.h"
#include "platform/parallel_pieces.h"

namespace melvorin {

CharAdvanceMeasure::CharAdvanceMeasure(const std::array<int, 256>& advances)
    : advances_(advances), widest_(*std::max_element(advances.begin(), advances.end())) {}

int CharAdvanceMeasure::width(std::string_view text) const {
  int total = 0;
  for (const char c : text) total += advances_[static_cast<unsigned char>(c)];
  return total;
}

namespace {

// The widest shown text of each of columns 1 to 9 among some rows, and its whole text's length.
struct WidestTexts {
  std::array<int, kColumnCount> width{};
  std::array<int, kColumnCount> length{};
};

WidestTexts widestTexts(const SongTable& table, int firstRow, int lastRow, const TextWidthMeasure& measure) {
  WidestTexts widest;
  const auto widestCharacter = static_cast<std::size_t>(std::max(measure.widestCharacter(), 0));
  for (int row = firstRow; row <= lastRow; ++row) {
    const RowCells& cells = table.rowCells(row);
    for (int column = 1; column < kColumnCount; ++column) {
      const std::string_view whole = cells[static_cast<std::size_t>(column)];
      // The column fits what the grid shows of its cells, and the widest cell's length is its whole text's.
      const std::string_view text = shownCellText(whole);
      // A text that cannot be wider than the best so far is not measured: most cells of a big table.
      if (text.size() * widestCharacter <= static_cast<std::size_t>(widest.width[column])) continue;
      const int width = measure.width(text);
      if (width > widest.width[column]) {
        widest.width[column] = width;
        widest.length[column] = static_cast<int>(whole.size());
      }
    }
  }
  return widest;
}

}  // namespace

ColumnLayout layoutColumns(const SongTable& table, ColumnWidthMode mode, const ColumnWidthArray& stored,
                           const ColumnWidthArray& current, const TextWidthMeasure& measure, int gridLineWidth) {
  // Rows 0 (the headers) to rowCount(), a big table's in stretches measured at once.
  const auto rows = static_cast<std::size_t>(table.rowCount()) + 1;
  std::vector<WidestTexts> stretches(stretchCount(rows, SongTable::kRowsPerThread));
  runStretchesAtOnce(rows, stretches.size(), [&](std::size_t stretch, std::size_t begin, std::size_t end) {
    stretches[stretch] = widestTexts(table, static_cast<int>(begin), static_cast<int>(end) - 1, measure);
  });
  ColumnLayout layout;
  std::array<int, kColumnCount> bestWidth{};
  // In row order, so that among equally wide cells the upper one counts.
  for (const WidestTexts& widest : stretches) {
    for (int column = 1; column < kColumnCount; ++column) {
      if (widest.width[column] <= bestWidth[column]) continue;
      bestWidth[column] = widest.width[column];
      layout.widestTextLengths[column] = widest.length[column];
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
