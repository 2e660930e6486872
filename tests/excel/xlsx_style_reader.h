#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace melvorin::test {

// How a cell of a written workbook looks, as the file says it: colours as "RRGGBB" ("" for none).
struct CellLook {
  std::string text;
  std::string fill;
  std::string fontColour;
  bool bold = false;
  bool italic = false;
  std::string alignment;  // "", "left", "center", "right"
  bool left = false, right = false, top = false, bottom = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

struct ColumnLook {
  int first = 0;
  int last = 0;
  double width = 0;
  bool hidden = false;
  int style = 0;
};

// The first sheet of an .xlsx package read for its formatting, apart from the program's own reader:
// the cells, the styles they name, the columns and the dimension.
struct SheetLooks {
  std::string dimension;
  std::map<std::pair<int, int>, CellLook> cells;  // (row, column) from 1
  std::vector<ColumnLook> columns;
  std::vector<CellLook> styles;  // by cell format number, without text

  // A written cell, or the look of its column.
  CellLook at(int row, int column) const;
  const ColumnLook* column(int column) const;
};

SheetLooks readSheetLooks(const std::string& path);

}  // namespace melvorin::test
