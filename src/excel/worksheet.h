#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "excel/excel_call.h"
#include "excel/export_plan.h"

namespace melvorin {

// How one cell looks. Colours are the spreadsheet's values: a fill is a ColorIndex of the standard
// 56-colour palette (0: none), a font colour red + 256 green + 65536 blue (-1: automatic).
struct CellFormat {
  std::uint8_t fill = 0;
  bool bold = false;
  bool italic = false;
  std::int32_t fontColor = -1;
  // xl::kRight, xl::kCenter, xl::kLeft; 0 for the general alignment.
  std::int32_t alignment = 0;
  friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

// The sides of a cell that carry a line, as bits.
enum BorderSide : std::uint8_t { kTopSide = 1, kBottomSide = 2, kLeftSide = 4, kRightSide = 8 };

// The sheet that carries out an export's calls. The calls that format or write cells are few and cover
// whole stretches of rows, so they are kept as they came and resolved per stretch of rows that they
// all treat alike; only the border lines, which the border kinds repeat for every row, are kept per
// cell. A sheet of a million rows thus costs a few bytes per cell, and is read row by row.
class Worksheet {
 public:
  struct Cell {
    std::string_view text;
    CellFormat format;
    std::uint8_t borders = 0;
  };
  // The widest a column can be, in character units.
  static constexpr double kMaxColumnWidth = 255;

  // Carries out one call. A call the sheet has no use for (the workbook, Visible, a pattern) changes
  // nothing. The block's texts are read from the plan's table when the sheet is read.
  void apply(const ExcelCall& call, const ExportPlan& plan);
  void applyAll(const ExportPlan& plan);

  const std::string& name() const { return name_; }
  // The area that any call reached.
  int rowCount() const { return rows_; }
  int columnCount() const { return columns_; }
  // Any cell; outside the area an empty one with the format of every column.
  Cell cell(int row, int column) const;
  std::uint8_t borders(int row, int column) const { return cell(row, column).borders; }
  // Rows 1 to rowCount() in order, each with its cells of columns 1 to columnCount().
  void forEachRow(const std::function<void(int row, std::span<const Cell> cells)>& visit) const;
  // The column's width in character units.
  double columnWidth(int column) const;
  // The format of every column (the calls on all columns).
  const CellFormat& defaultFormat() const { return defaultFormat_; }
  double defaultColumnWidth() const { return defaultWidth_; }
  // Border lines are drawn in this colour (0xRRGGBB).
  static constexpr std::uint32_t kBorderRgb = 0xFF0000;

 private:
  // A call that formats or writes cells, or moves them.
  struct Step {
    ExcelCall::Kind kind;
    CellRange range;
    bool allColumns;
    std::int32_t value;
    std::string text;
  };
  // Where the text of a cell comes from in a stretch of rows: the step that wrote it last, and the
  // column it stood in then.
  struct TextSource {
    int step = -1;
    int column = 0;
  };
  // Rows from `firstRow` up to the next stretch's, which every step covers wholly or not at all.
  struct Stretch {
    int firstRow;
    std::vector<CellFormat> formats;  // per column from 1
    std::vector<TextSource> texts;
  };

  void reach(int row, int column);
  void box(const CellRange& range);
  void markSpan(int row, int fromColumn, int toColumn, std::uint8_t side);
  void drawPendingSides() const;
  void shiftBordersLeft(const CellRange& range);
  const std::vector<Stretch>& stretches() const;
  Stretch resolveStretch(int firstRow) const;
  std::string_view textOf(const TextSource& source, int row) const;
  std::size_t stretchOf(int row) const;

  std::string name_;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Step> steps_;
  ExportPlan block_;
  CellFormat defaultFormat_;
  double defaultWidth_ = 8.43;
  std::vector<double> widths_;  // per column from 1; < 0: the default
  // Lines per cell, rows_ * borderColumns_, row by row.
  mutable std::vector<std::uint8_t> borderBits_;
  int borderColumns_ = 0;
  // Left and right sides of columns, as counts that start at one row and end after another: the
  // long vertical lines that a border kind draws for every row cost one entry each.
  mutable std::vector<std::vector<std::int32_t>> pendingLeft_, pendingRight_;
  mutable bool pending_ = false;
  mutable std::vector<Stretch> stretches_;
  mutable bool stretchesResolved_ = false;
};

}  // namespace melvorin
