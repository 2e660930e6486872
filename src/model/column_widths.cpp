/*
 * Works out the widths of the grid's columns and the length of the widest text in columns 1 to 9.
 * layoutColumns measures the header row, then merges in the rows' widest texts, which come from
 * the table's kept measurement or are found anew in stretches. The width mode then picks the
 * measured, the stored or the fixed widths.
 */
#include "model/column_widths.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/parallel_pieces.h"

namespace melvorin {

CharAdvanceMeasure::CharAdvanceMeasure(const std::array<int, 256>& advances)
    : advances_(advances), widest_(*std::max_element(advances.begin(), advances.end())) {}

int CharAdvanceMeasure::width(std::string_view text) const {
  int total = 0;
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  for (const char c : text) total += advances_[static_cast<unsigned char>(c)];
  return total;
}

namespace {

// The widest texts of rows 1 to rowCount(), a big table's in stretches measured at once, merged in row order.
WidestTexts widestTextsOfTheRows(const SongTable& table, const TextWidthMeasure& measure) {
  const std::optional<MeasuredRows>& measured = table.measuredRows();
  // Widths found by another measure do not count; a different serial means measuring again.
  if (measured && measured->measureSerial == measure.serial()) return measured->widest;
  const auto rows = static_cast<std::size_t>(table.rowCount());
  std::vector<WidestTexts> stretches(stretchCount(rows, SongTable::kRowsPerThread));
  runStretchesAtOnce(rows, stretches.size(), [&](std::size_t stretch, std::size_t begin, std::size_t end) {
    WidestTextFinder finder(measure);
    for (std::size_t row = begin; row < end; ++row) finder.add(table.rowCells(static_cast<int>(row) + 1));
    // Each stretch writes its own slot only, so the threads need no lock.
    stretches[stretch] = finder.widest();
  });
  WidestTexts widest;
  for (const WidestTexts& stretch : stretches) widest.addLaterRows(stretch);
  return widest;
}

}  // namespace

ColumnLayout layoutColumns(const SongTable& table, ColumnWidthMode mode, const ColumnWidthArray& stored,
                           const ColumnWidthArray& current, const TextWidthMeasure& measure, int gridLineWidth) {
  WidestTextFinder headers(measure);
  headers.add(table.rowCells(0));
  WidestTexts widest = headers.widest();
  // The headers went in first, as row 0 lies above the others and wins a tie.
  widest.addLaterRows(widestTextsOfTheRows(table, measure));
  ColumnLayout layout;
  for (int column = 1; column < kColumnCount; ++column) layout.widestTextLengths[column] = widest.length[column];
  switch (mode) {
    case ColumnWidthMode::Fixed:
      layout.widths = kFixedColumnWidths;
      break;
    // A stored 9000 becomes 8192; a stored 0 in column 1 becomes 90.
    case ColumnWidthMode::Stored:
      // A width of 0 was never stored (a fresh profile): a column the user cannot see cannot be dragged.
      for (int column = 0; column < kColumnCount; ++column)
        layout.widths[column] =
            stored[column] > 0 ? std::min(stored[column], kMaxStoredColumnWidth) : kFixedColumnWidths[column];
      break;
    case ColumnWidthMode::WidestText:
      layout.widths[0] = current[0] > 0 ? current[0] : kFixedColumnWidths[0];
      // A widest text of 120 with a grid line of 1 gives 124.
      for (int column = 1; column < kColumnCount; ++column)
        layout.widths[column] = widest.width[column] + gridLineWidth + 3;
      break;
  }
  return layout;
}

}  // namespace melvorin
