#include "model/widest_texts.h"

#include <algorithm>
#include <atomic>

#include "model/shown_text.h"

namespace melvorin {

namespace {
std::atomic<std::uint64_t> lastMeasureSerial = 0;
}  // namespace

TextWidthMeasure::TextWidthMeasure() : serial_(lastMeasureSerial.fetch_add(1, std::memory_order_relaxed) + 1) {}

void WidestTexts::addLaterRows(const WidestTexts& later) {
  for (std::size_t column = 1; column < kColumnCount; ++column) {
    if (later.width[column] <= width[column]) continue;
    width[column] = later.width[column];
    length[column] = later.length[column];
  }
}

WidestTextFinder::WidestTextFinder(const TextWidthMeasure& measure)
    : measure_(measure), widestCharacter_(static_cast<std::size_t>(std::max(measure.widestCharacter(), 0))) {}

void WidestTextFinder::add(const RowCells& cells) {
  for (std::size_t column = 1; column < kColumnCount; ++column) {
    const std::string_view whole = cells[column];
    // The column fits what the grid shows of its cells, and the widest cell's length is its whole text's.
    const std::string_view text = shownCellText(whole);
    // A text that cannot be wider than the best so far is not measured: most cells of a big table.
    if (text.size() * widestCharacter_ <= static_cast<std::size_t>(widest_.width[column])) continue;
    const int width = measure_.width(text);
    if (width > widest_.width[column]) {
      widest_.width[column] = width;
      widest_.length[column] = static_cast<int>(whole.size());
    }
  }
}

}  // namespace melvorin
