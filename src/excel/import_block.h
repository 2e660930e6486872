#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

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

// The used area of a workbook's first worksheet, from A1 to its last cell that holds a value. Only the
// first ten columns are kept, since the table has no room for more, and only the rows the file holds:
// a far-away last cell costs nothing for the rows before it.
class ImportBlock {
 public:
  static constexpr int kColumns = 10;
  using Row = std::array<CellValue, kColumns>;

  // The cells of row `row` (from 1), added when new; rows come fastest in ascending order. Cells beyond the tenth
  // column only widen and lengthen the area (`lastColumn` may exceed kColumns).
  Row& addRow(int row);
  void extendTo(int lastRow, int lastColumn);

  int rowCount() const { return lastRow_; }
  // Columns of the used area (n), at most kColumns.
  int columnCount() const { return std::min(lastColumn_, kColumns); }
  // Row and column from 1; an empty cell where the file has none.
  const CellValue& at(int row, int column) const;

 private:
  std::vector<int> rowNumbers_;
  std::vector<Row> rows_;
  int lastRow_ = 0;
  int lastColumn_ = 0;
};

}  // namespace melvorin
