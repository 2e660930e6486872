/*
 * Replays the calls of an export plan on a sheet in memory, whose cells can then be asked for
 * singly or row by row. Calls must be applied in their order: those that change formats, texts or
 * columns are kept as steps, while the name and the widths take effect at once and borders go into
 * a grid of side bits. Cells are worked out on demand, by running the steps once for each stretch
 * of rows that the same steps cover. The vertical sides of boxes are also held back until a reader
 * or a column deletion needs them.
 */
#include "excel/worksheet.h"

#include <algorithm>

namespace melvorin {

namespace {

bool covers(const CellRange& range, int row, int column) {
  return row >= range.firstRow && row <= range.lastRow && column >= range.firstColumn && column <= range.lastColumn;
}

// Must name the same kinds as changeFormat: a kind missing here is dropped by apply before it
// becomes a step.
bool isFormatChange(ExcelCall::Kind kind) {
  using Kind = ExcelCall::Kind;
  return kind == Kind::HorizontalAlignment || kind == Kind::InteriorColorIndex || kind == Kind::FontColor ||
         kind == Kind::FontBold || kind == Kind::FontItalic;
}

void changeFormat(CellFormat& format, ExcelCall::Kind kind, std::int32_t value) {
  using Kind = ExcelCall::Kind;
  switch (kind) {
    case Kind::HorizontalAlignment:
      format.alignment = value;
      break;
    case Kind::InteriorColorIndex:
      // The clamp keeps the index within the palette and the byte: a negative value becomes 0,
      // which is no palette colour.
      format.fill = static_cast<std::uint8_t>(std::clamp(value, 0, 56));
      break;
    case Kind::FontColor:
      format.fontColor = value;
      break;
    case Kind::FontBold:
      format.bold = value != 0;
      break;
    case Kind::FontItalic:
      format.italic = value != 0;
      break;
    default:
      break;
  }
}

}  // namespace

void Worksheet::applyAll(const ExportPlan& plan) {
  for (const ExcelCall& call : plan.calls) apply(call, plan);
}

// A case that returns is done with its call; one that breaks goes on to be recorded as a step.
void Worksheet::apply(const ExcelCall& call, const ExportPlan& plan) {
  using Kind = ExcelCall::Kind;
  const auto value = static_cast<std::int32_t>(call.value);
  const CellRange& r = call.range;
  switch (call.kind) {
    case Kind::SetName:
      name_ = call.text;
      return;
    case Kind::ColumnWidth: {
      const double width = std::clamp(static_cast<double>(call.value), 0.0, kMaxColumnWidth);
      // A width for the whole sheet replaces the widths set for single columns before it.
      if (call.allColumns) {
        defaultWidth_ = width;
        widths_.clear();
        return;
      }
      // Indexed by the column number from 1, so slot 0 is unused; -1 marks a column without a
      // width of its own.
      if (widths_.size() <= static_cast<std::size_t>(r.lastColumn))
        widths_.resize(static_cast<std::size_t>(r.lastColumn) + 1, -1);
      for (int column = r.firstColumn; column <= r.lastColumn; ++column)
        widths_[static_cast<std::size_t>(column)] = width;
      return;
    }
    case Kind::BorderAround:
      reach(r.lastRow, r.lastColumn);
      box(r);
      return;
    // Only what blockText needs is taken over, not the plan's list of calls. The texts are still
    // read from the table, which must outlive their use here.
    case Kind::SetBlock:
      block_.blockRows = plan.blockRows;
      block_.table = plan.table;
      block_.rowNumbers = plan.rowNumbers;
      block_.columnTitles = plan.columnTitles;
      break;
    case Kind::Delete:
      reach(r.lastRow, r.lastColumn);
      // The held-back sides are counted under the columns as they are before the move, so they
      // must be drawn before the bits shift.
      drawPendingSides();
      shiftBordersLeft(r);
      break;
    case Kind::SetCell:
      break;
    case Kind::AddWorkbook:
    case Kind::InteriorPattern:            // every fill is solid
    case Kind::InteriorPatternColorIndex:  // and has no pattern colour
    case Kind::Visible:
      return;
    default:
      if (!isFormatChange(call.kind)) return;
      // Cells outside the used area have no stretch, so they get this format from cell().
      if (call.allColumns) changeFormat(defaultFormat_, call.kind, value);
      break;
  }
  // A call for all columns does not enlarge the used area.
  if (!call.allColumns) reach(r.lastRow, r.lastColumn);
  steps_.push_back({call.kind, r, call.allColumns, value, call.text});
  stretchesResolved_ = false;
}

// Grows the used area to include the cell, never shrinking it, and keeps the border grid and the
// side counts at the matching size.
void Worksheet::reach(int row, int column) {
  if (column > columns_) {
    if (!borderBits_.empty()) {
      // The grid is stored row after row, so a new width moves the start of each row but the
      // first, and the rows are copied one by one.
      std::vector<std::uint8_t> wider(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(column), 0);
      for (int r = 0; r < rows_; ++r)
        std::copy_n(borderBits_.begin() + static_cast<std::ptrdiff_t>(r) * borderColumns_, borderColumns_,
                    wider.begin() + static_cast<std::ptrdiff_t>(r) * column);
      borderBits_ = std::move(wider);
      borderColumns_ = column;
      pendingLeft_.resize(static_cast<std::size_t>(column) + 1);
      pendingRight_.resize(static_cast<std::size_t>(column) + 1);
    }
    columns_ = column;
  }
  rows_ = std::max(rows_, row);
  if (!borderBits_.empty()) {
    borderBits_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(borderColumns_), 0);
    // Each count list has slots up to rows_ + 1, because a box ending in the last row is closed in
    // the row after it. Lists just added for new columns are empty and get their size here.
    for (auto* pending : {&pendingLeft_, &pendingRight_})
      for (auto& counts : *pending)
        if (counts.size() < static_cast<std::size_t>(rows_) + 2) counts.resize(static_cast<std::size_t>(rows_) + 2, 0);
  }
}

void Worksheet::markSpan(int row, int fromColumn, int toColumn, std::uint8_t side) {
  std::uint8_t* line =
      borderBits_.data() + static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(borderColumns_);
  // The sides are or-ed in, so the lines of boxes drawn earlier stay.
  for (int column = std::max(fromColumn, 1); column <= toColumn; ++column) line[column - 1] |= side;
}

// The range must lie within the used area, so apply calls reach first. Top and bottom are marked
// at once, the left and right sides only noted, which costs the same however tall the box is.
void Worksheet::box(const CellRange& r) {
  if (borderBits_.empty()) {
    // The lines are kept only once a box is drawn: a sheet without borders needs none of this.
    borderColumns_ = columns_;
    borderBits_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0);
    pendingLeft_.assign(static_cast<std::size_t>(columns_) + 1, std::vector<std::int32_t>(rows_ + 2, 0));
    pendingRight_ = pendingLeft_;
  }
  markSpan(r.firstRow, r.firstColumn, r.lastColumn, kTopSide);
  markSpan(r.lastRow, r.firstColumn, r.lastColumn, kBottomSide);
  auto& left = pendingLeft_[static_cast<std::size_t>(r.firstColumn)];
  auto& right = pendingRight_[static_cast<std::size_t>(r.lastColumn)];
  // A box over rows 2 to 5 adds 1 at row 2 and takes 1 away at row 6, so the running sum is above
  // 0 in rows 2 to 5 alone.
  ++left[static_cast<std::size_t>(r.firstRow)];
  --left[static_cast<std::size_t>(r.lastRow) + 1];
  ++right[static_cast<std::size_t>(r.firstRow)];
  --right[static_cast<std::size_t>(r.lastRow) + 1];
  pending_ = true;
}

// Turns the noted starts and ends into side bits with one pass down each column, however many
// boxes were noted.
void Worksheet::drawPendingSides() const {
  if (!pending_) return;
  for (int column = 1; column <= borderColumns_; ++column) {
    for (const auto& [pending, side] : {std::pair{&pendingLeft_, kLeftSide}, std::pair{&pendingRight_, kRightSide}}) {
      auto& counts = (*pending)[static_cast<std::size_t>(column)];
      std::int32_t open = 0;
      for (int row = 1; row <= rows_; ++row) {
        open += counts[static_cast<std::size_t>(row)];
        if (open > 0)
          borderBits_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(borderColumns_) +
                      static_cast<std::size_t>(column - 1)] |= side;
      }
      // Cleared so that the next pass does not draw these boxes again, perhaps in columns that
      // have moved since.
      std::fill(counts.begin(), counts.end(), 0);
    }
  }
  pending_ = false;
}

// The cells right of the range move left over it, with their lines.
void Worksheet::shiftBordersLeft(const CellRange& r) {
  if (borderBits_.empty()) return;
  const int width = r.lastColumn - r.firstColumn + 1;
  for (int row = r.firstRow; row <= std::min(r.lastRow, rows_); ++row) {
    std::uint8_t* line =
        borderBits_.data() + static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(borderColumns_);
    // Going from left to right is what lets this work in place, as each value is read before it is
    // overwritten. With 10 columns and column 1 deleted, column 1 takes the lines of column 2 and
    // column 10 is left with none.
    for (int column = r.firstColumn; column <= borderColumns_; ++column)
      line[column - 1] = column + width <= borderColumns_ ? line[column + width - 1] : 0;
  }
}

// A cell's format and text are those of the cell it was before every move that came after, as the
// steps left it there.
Worksheet::Stretch Worksheet::resolveStretch(int firstRow) const {
  Stretch stretch{firstRow, std::vector<CellFormat>(static_cast<std::size_t>(columns_)),
                  std::vector<TextSource>(static_cast<std::size_t>(columns_))};
  std::vector<int> columnAt(steps_.size());
  for (int column = 1; column <= columns_; ++column) {
    int at = column;
    // Walks back from the last step to find the column this cell had at each one. If step 5
    // deletes column 1, the cell now in column 1 was in column 2 at step 5 and before.
    for (std::size_t i = steps_.size(); i-- > 0;) {
      const Step& step = steps_[i];
      if (step.kind == ExcelCall::Kind::Delete && covers(step.range, firstRow, step.range.firstColumn) &&
          at >= step.range.firstColumn)
        at += step.range.lastColumn - step.range.firstColumn + 1;
      columnAt[i] = at;
    }
    CellFormat& format = stretch.formats[static_cast<std::size_t>(column - 1)];
    TextSource& text = stretch.texts[static_cast<std::size_t>(column - 1)];
    // Now forward, so that a later step overrides an earlier one. For a text, the step and the
    // column at that time are kept, since the block is addressed by the columns it was written to.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const Step& step = steps_[i];
      if (!step.allColumns && !covers(step.range, firstRow, columnAt[i])) continue;
      if (step.kind == ExcelCall::Kind::SetBlock || step.kind == ExcelCall::Kind::SetCell)
        text = {static_cast<int>(i), columnAt[i]};
      else
        changeFormat(format, step.kind, step.value);
    }
  }
  return stretch;
}

const std::vector<Worksheet::Stretch>& Worksheet::stretches() const {
  if (stretchesResolved_) return stretches_;
  // The steps covering a row can change only where a range begins or just after it ends. In a
  // sheet of 100 rows, steps on row 1 and on rows 2 to 100 give the starts 1, 2 and 101; the last
  // lies outside and is dropped, leaving two stretches.
  std::vector<int> starts = {1};
  for (const Step& step : steps_) {
    if (step.allColumns) continue;
    starts.push_back(step.range.firstRow);
    starts.push_back(step.range.lastRow + 1);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  stretches_.clear();
  for (int start : starts)
    if (start >= 1 && start <= rows_) stretches_.push_back(resolveStretch(start));
  stretchesResolved_ = true;
  return stretches_;
}

// Takes the last stretch that starts at or before the row. The row must be in the used area: a
// stretch starting at row 1 then exists, and the subtraction cannot go below 0.
std::size_t Worksheet::stretchOf(int row) const {
  const auto& all = stretches();
  const auto after =
      std::upper_bound(all.begin(), all.end(), row, [](int r, const Stretch& s) { return r < s.firstRow; });
  return static_cast<std::size_t>(after - all.begin()) - 1;
}

std::string_view Worksheet::textOf(const TextSource& source, int row) const {
  if (source.step < 0) return {};
  const Step& step = steps_[static_cast<std::size_t>(source.step)];
  if (step.kind == ExcelCall::Kind::SetCell) return step.text;
  // Deletions move cells sideways only, so the row is still the block's own row.
  return block_.blockText(row, source.column);
}

Worksheet::Cell Worksheet::cell(int row, int column) const {
  if (row < 1 || column < 1 || row > rows_ || column > columns_) return {{}, defaultFormat_, 0};
  const Stretch& stretch = stretches()[stretchOf(row)];
  const auto c = static_cast<std::size_t>(column - 1);
  Cell result{textOf(stretch.texts[c], row), stretch.formats[c], 0};
  if (!borderBits_.empty()) {
    drawPendingSides();
    result.borders = borderBits_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(borderColumns_) + c];
  }
  return result;
}

// Cheaper than calling cell() for each cell: no search for the stretch, and the formats are set
// once per stretch.
void Worksheet::forEachRow(const std::function<void(int row, std::span<const Cell> cells)>& visit) const {
  drawPendingSides();
  const auto& all = stretches();
  // One buffer serves all rows, so the visitor must copy the cells it wants to keep after it
  // returns.
  std::vector<Cell> cells(static_cast<std::size_t>(columns_));
  for (std::size_t s = 0; s < all.size(); ++s) {
    const Stretch& stretch = all[s];
    const int end = s + 1 < all.size() ? all[s + 1].firstRow : rows_ + 1;
    for (std::size_t c = 0; c < cells.size(); ++c) cells[c].format = stretch.formats[c];
    for (int row = stretch.firstRow; row < end; ++row) {
      const std::uint8_t* lines =
          borderBits_.empty()
              ? nullptr
              : borderBits_.data() + static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(borderColumns_);
      for (std::size_t c = 0; c < cells.size(); ++c) {
        cells[c].text = textOf(stretch.texts[c], row);
        cells[c].borders = lines ? lines[c] : 0;
      }
      visit(row, cells);
    }
  }
}

// Falls back to the sheet's default for a column beyond the list or one still marked -1.
double Worksheet::columnWidth(int column) const {
  if (column >= 1 && static_cast<std::size_t>(column) < widths_.size() &&
      widths_[static_cast<std::size_t>(column)] >= 0)
    return widths_[static_cast<std::size_t>(column)];
  return defaultWidth_;
}

}  // namespace melvorin
