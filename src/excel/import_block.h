#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace melvorin {

// One cell as a workbook holds it.
struct CellValue {
  enum class Kind { Empty, Text, Number, Date, Boolean };
  Kind kind = Kind::Empty;
  // The text of a Text cell (Windows-1251).
  std::string text;
  // A number, a truth value (0 or 1), or a date as the spreadsheet's serial day number.
  double number = 0;
};

// The used area of a workbook's first worksheet that the table can take: columns A to J, from row 1 to
// the last row holding a value in them, and only the rows the file holds. A value far right or far down
// (XFD1048576) beyond those columns costs nothing.
class ImportBlock {
 public:
  static constexpr int kColumns = 10;
  using Row = std::array<CellValue, kColumns>;

  // The cells of row `row` (from 1), added when new; rows come fastest in ascending order.
  Row& addRow(int row);
  // Widens the area to hold a value at (lastRow, lastColumn); a lastRow of 0 widens only. Values
  // beyond column J widen it (`lastColumn` may exceed kColumns) but never lengthen it.
  void extendTo(int lastRow, int lastColumn);

  int rowCount() const { return lastRow_; }
  // Columns of the used area (n), at most kColumns.
  int columnCount() const { return std::min(lastColumn_, kColumns); }
  // Row and column from 1; an empty cell where the file has none.
  const CellValue& at(int row, int column) const;
  // The cells of a row, null where the file has none of it.
  const Row* findRow(int row) const;

 private:
  std::map<int, Row> rows_;
  int lastRow_ = 0;
  int lastColumn_ = 0;
};

}  // namespace melvorin
