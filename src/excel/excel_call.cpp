/*
 * Names worksheet cells in the letter and number style and puts a recorded call into words.
 * describe() builds its target from cellName(), which takes the column part from columnLetters();
 * nothing here changes a call.
 */
#include "excel/excel_call.h"

namespace melvorin {

// The letters have no zero digit, so 1 is taken off before each division. Column 28 gives 27 % 26
// = 1, "B", then 27 / 26 = 1 gives "A", together "AB". Zero or less gives an empty text.
std::string columnLetters(int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

std::string cellName(int row, int column) { return columnLetters(column) + std::to_string(row); }

std::string ExcelCall::describe() const {
  // With allColumns set, the range is ignored.
  const std::string target = allColumns ? std::string("Columns")
                                        : "Range(\"" + cellName(range.firstRow, range.firstColumn) + "\",\"" +
                                              cellName(range.lastRow, range.lastColumn) + "\")";
  const std::string number = std::to_string(value);
  switch (kind) {
    case Kind::AddWorkbook:
      return "Workbooks.Add(" + number + ")";
    case Kind::SetBlock:
      return target + ".Value := block";
    case Kind::SetName:
      return "Name := \"" + text + "\"";
    case Kind::HorizontalAlignment:
      return target + ".HorizontalAlignment := " + number;
    case Kind::ColumnWidth:
      return target + ".ColumnWidth := " + number;
    case Kind::InteriorColorIndex:
      return target + ".Interior.ColorIndex := " + number;
    case Kind::InteriorPattern:
      return target + ".Interior.Pattern := " + number;
    case Kind::InteriorPatternColorIndex:
      return target + ".Interior.PatternColorIndex := " + number;
    case Kind::FontColor:
      return target + ".Font.Color := " + number;
    case Kind::FontBold:
      return target + ".Font.Bold := " + std::string(value ? "true" : "false");
    case Kind::FontItalic:
      return target + ".Font.Italic := " + std::string(value ? "true" : "false");
    case Kind::BorderAround:
      // The arguments are fixed and do not come from `value`.
      return target + ".BorderAround(1, 2, 5, 255)";
    case Kind::Delete:
      return target + ".Delete(" + number + ")";
    case Kind::SetCell:
      return "Cells.Item(" + std::to_string(range.firstRow) + ", " + std::to_string(range.firstColumn) +
             ").Value := \"" + text + "\"";
    case Kind::Visible:
      return "Visible := true";
  }
  // Reached only when `kind` holds none of the enumerators, since each case above returns.
  return {};
}

}  // namespace melvorin
