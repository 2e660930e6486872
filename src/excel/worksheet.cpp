#include "excel/worksheet.h"

#include <algorithm>

#include "excel/export_plan.h"

namespace melvorin {

namespace {
std::size_t at2(int row, int column, int columns) {
  return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column - 1);
}
}  // namespace

void Worksheet::ensure(int row, int column) {
  if (column > columns_) {
    std::vector<Cell> wider(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(column),
                            Cell{{}, defaultFormat_});
    for (int r = 1; r <= rows_; ++r)
      for (int c = 1; c <= columns_; ++c) wider[at2(r, c, column)] = std::move(cells_[at2(r, c, columns_)]);
    cells_ = std::move(wider);
    columns_ = column;
  }
  if (row > rows_) {
    cells_.resize(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_), Cell{{}, defaultFormat_});
    rows_ = row;
  }
}

Worksheet::Cell& Worksheet::at(int row, int column) { return cells_[at2(row, column, columns_)]; }

const Worksheet::Cell& Worksheet::cell(int row, int column) const {
  static const Cell empty;
  if (row < 1 || column < 1 || row > rows_ || column > columns_) return empty;
  return cells_[at2(row, column, columns_)];
}

template <typename Change>
void Worksheet::forEachCell(const ExcelCall& call, Change&& change) {
  if (call.allColumns) {
    change(defaultFormat_);
    for (Cell& each : cells_) change(each.format);
    return;
  }
  const CellRange& r = call.range;
  ensure(r.lastRow, r.lastColumn);
  for (int row = r.firstRow; row <= r.lastRow; ++row)
    for (int column = r.firstColumn; column <= r.lastColumn; ++column) change(at(row, column).format);
}

void Worksheet::applyAll(const ExportPlan& plan) {
  for (const ExcelCall& call : plan.calls) apply(call, plan);
}

void Worksheet::apply(const ExcelCall& call, const ExportPlan& plan) {
  using Kind = ExcelCall::Kind;
  const auto value = static_cast<std::int32_t>(call.value);
  switch (call.kind) {
    case Kind::SetBlock:
      ensure(call.range.lastRow, call.range.lastColumn);
      for (int row = 1; row <= plan.blockRows; ++row)
        for (int column = 1; column <= ExportPlan::kBlockColumns; ++column)
          at(row, column).text = plan.blockText(row, column);
      break;
    case Kind::SetName:
      name_ = call.text;
      break;
    case Kind::HorizontalAlignment:
      forEachCell(call, [value](CellFormat& f) { f.alignment = value; });
      break;
    case Kind::ColumnWidth:
      if (call.allColumns) {
        defaultWidth_ = static_cast<double>(call.value);
        widths_.clear();
      } else {
        if (widths_.size() <= static_cast<std::size_t>(call.range.lastColumn))
          widths_.resize(static_cast<std::size_t>(call.range.lastColumn) + 1, -1);
        for (int column = call.range.firstColumn; column <= call.range.lastColumn; ++column)
          widths_[static_cast<std::size_t>(column)] = static_cast<double>(call.value);
      }
      break;
    case Kind::InteriorColorIndex:
      forEachCell(call, [value](CellFormat& f) { f.fill = static_cast<std::uint8_t>(std::clamp(value, 0, 56)); });
      break;
    case Kind::FontColor:
      forEachCell(call, [value](CellFormat& f) { f.fontColor = value; });
      break;
    case Kind::FontBold:
      forEachCell(call, [value](CellFormat& f) { f.bold = value != 0; });
      break;
    case Kind::FontItalic:
      forEachCell(call, [value](CellFormat& f) { f.italic = value != 0; });
      break;
    case Kind::BorderAround:
      box(call.range);
      break;
    case Kind::Delete:
      deleteShiftingLeft(call.range);
      break;
    case Kind::SetCell:
      ensure(call.range.firstRow, call.range.firstColumn);
      at(call.range.firstRow, call.range.firstColumn).text = call.text;
      break;
    case Kind::AddWorkbook:
    case Kind::InteriorPattern:            // every fill is solid
    case Kind::InteriorPatternColorIndex:  // and has no pattern colour
    case Kind::Visible:
      break;
  }
}

// A box drawn again over the same cells adds nothing.
void Worksheet::box(const CellRange& r) {
  if (!boxes_.insert(r).second) return;
  ensure(r.lastRow, r.lastColumn);
  segments_.push_back({kTopSide, r.firstRow, r.firstColumn, r.lastColumn});
  segments_.push_back({kBottomSide, r.lastRow, r.firstColumn, r.lastColumn});
  segments_.push_back({kLeftSide, r.firstColumn, r.firstRow, r.lastRow});
  segments_.push_back({kRightSide, r.lastColumn, r.firstRow, r.lastRow});
  bordersResolved_ = false;
}

// The cells right of the range move left over it, with their formats and lines; the columns keep their
// widths.
void Worksheet::deleteShiftingLeft(const CellRange& r) {
  ensure(r.lastRow, r.lastColumn);
  const int width = r.lastColumn - r.firstColumn + 1;
  for (int row = r.firstRow; row <= r.lastRow; ++row) {
    for (int column = r.firstColumn; column + width <= columns_; ++column)
      at(row, column) = std::move(at(row, column + width));
    for (int column = std::max(r.firstColumn, columns_ - width + 1); column <= columns_; ++column)
      at(row, column) = Cell{{}, defaultFormat_};
  }
  std::vector<Segment> moved;
  moved.reserve(segments_.size());
  auto keep = [&moved](Segment s) {
    if (s.from <= s.to) moved.push_back(s);
  };
  for (const Segment& s : segments_) {
    if (s.side == kLeftSide || s.side == kRightSide) {
      keep({s.side, s.line, s.from, std::min(s.to, r.firstRow - 1)});
      keep({s.side, s.line, std::max(s.from, r.lastRow + 1), s.to});
      if (s.line > r.lastColumn)
        keep({s.side, s.line - width, std::max(s.from, r.firstRow), std::min(s.to, r.lastRow)});
    } else if (s.line < r.firstRow || s.line > r.lastRow) {
      keep(s);
    } else {
      keep({s.side, s.line, s.from, std::min(s.to, r.firstColumn - 1)});
      keep({s.side, s.line, std::max(s.from, r.lastColumn + 1) - width, s.to - width});
    }
  }
  segments_ = std::move(moved);
  boxes_.clear();
  bordersResolved_ = false;
}

// Runs of one side along one line are merged first, so that overlapping boxes mark each cell once.
void Worksheet::resolveBorders() const {
  if (bordersResolved_) return;
  std::vector<Segment> sorted = segments_;
  std::sort(sorted.begin(), sorted.end(), [](const Segment& a, const Segment& b) {
    if (a.side != b.side) return a.side < b.side;
    if (a.line != b.line) return a.line < b.line;
    return a.from < b.from;
  });
  borderBits_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0);
  auto mark = [this](const Segment& s) {
    const bool alongRow = s.side == kTopSide || s.side == kBottomSide;
    for (int i = std::max(s.from, 1); i <= s.to; ++i) {
      const int row = alongRow ? s.line : i;
      const int column = alongRow ? i : s.line;
      if (row >= 1 && row <= rows_ && column >= 1 && column <= columns_)
        borderBits_[at2(row, column, columns_)] |= s.side;
    }
  };
  for (std::size_t i = 0; i < sorted.size();) {
    Segment run = sorted[i++];
    while (i < sorted.size() && sorted[i].side == run.side && sorted[i].line == run.line &&
           sorted[i].from <= run.to + 1) {
      run.to = std::max(run.to, sorted[i].to);
      ++i;
    }
    mark(run);
  }
  bordersResolved_ = true;
}

std::uint8_t Worksheet::borders(int row, int column) const {
  resolveBorders();
  if (row < 1 || column < 1 || row > rows_ || column > columns_) return 0;
  return borderBits_[at2(row, column, columns_)];
}

double Worksheet::columnWidth(int column) const {
  if (column >= 1 && static_cast<std::size_t>(column) < widths_.size() &&
      widths_[static_cast<std::size_t>(column)] >= 0)
    return widths_[static_cast<std::size_t>(column)];
  return defaultWidth_;
}

}  // namespace melvorin
