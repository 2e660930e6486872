#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "excel/excel_call.h"

namespace melvorin {

struct ExportPlan;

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

// The in-memory sheet that carries out an export's calls. Boxes are kept as edge segments and resolved
// when the sheet is read, so that the thousands of boxes a border kind repeats per row cost one merge
// instead of a write per cell and box.
class Worksheet {
 public:
  struct Cell {
    std::string text;
    CellFormat format;
  };

  // Carries out one call. A call the sheet has no use for (the workbook, Visible, a pattern) changes nothing.
  void apply(const ExcelCall& call, const ExportPlan& plan);
  void applyAll(const ExportPlan& plan);

  const std::string& name() const { return name_; }
  int rowCount() const { return rows_; }
  int columnCount() const { return columns_; }
  // Any cell; outside the used area an empty one with the sheet's default format.
  const Cell& cell(int row, int column) const;
  // The lines around a cell, after every box so far.
  std::uint8_t borders(int row, int column) const;
  // The column's width in character units.
  double columnWidth(int column) const;
  const CellFormat& defaultFormat() const { return defaultFormat_; }
  double defaultColumnWidth() const { return defaultWidth_; }
  // Border lines are drawn in this colour (0xRRGGBB).
  static constexpr std::uint32_t kBorderRgb = 0xFF0000;
  // Boxes kept after merging repeats: what the engine really had to draw.
  std::size_t boxCount() const { return boxes_.size(); }

 private:
  // A run of one side of cells along a row (top, bottom) or a column (left, right).
  struct Segment {
    BorderSide side;
    int line;  // the row of a top or bottom side, the column of a left or right one
    int from;
    int to;
  };
  struct RangeHash {
    std::size_t operator()(const CellRange& r) const {
      return (static_cast<std::size_t>(r.firstRow) * 1000003u) ^ (static_cast<std::size_t>(r.lastRow) << 20) ^
             (static_cast<std::size_t>(r.firstColumn) << 8) ^ static_cast<std::size_t>(r.lastColumn);
    }
  };

  Cell& at(int row, int column);
  void ensure(int row, int column);
  template <typename Change>
  void forEachCell(const ExcelCall& call, Change&& change);
  void box(const CellRange& range);
  void deleteShiftingLeft(const CellRange& range);
  void resolveBorders() const;

  std::string name_;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> cells_;  // rows_ * columns_, row by row
  CellFormat defaultFormat_;
  double defaultWidth_ = 8.43;
  std::vector<double> widths_;  // per column from 1; < 0: the default
  std::unordered_set<CellRange, RangeHash> boxes_;
  std::vector<Segment> segments_;
  mutable bool bordersResolved_ = true;
  mutable std::vector<std::uint8_t> borderBits_;
};

}  // namespace melvorin
