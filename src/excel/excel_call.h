#pragma once

#include <cstdint>
#include <string>

namespace melvorin {

// A rectangle of worksheet cells, rows and columns counted from 1 (column 1 is A).
struct CellRange {
  int firstRow = 1;
  int firstColumn = 1;
  int lastRow = 1;
  int lastColumn = 1;

  static CellRange column(int column, int firstRow, int lastRow) { return {firstRow, column, lastRow, column}; }
  static CellRange cell(int row, int column) { return {row, column, row, column}; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The spreadsheet's constants, by value.
namespace xl {
inline constexpr int kWorkbookWithOneWorksheet = -4167;
inline constexpr int kRight = -4152;
inline constexpr int kCenter = -4108;
inline constexpr int kLeft = -4131;
inline constexpr int kSolid = 1;
inline constexpr int kContinuous = 1;
inline constexpr int kAutomatic = -4105;
inline constexpr int kThin = 2;
inline constexpr int kShiftToLeft = 1;
}  // namespace xl

// One property write or method call of the export, as the spreadsheet's automation objects name it.
struct ExcelCall {
  enum class Kind : std::uint8_t {
    AddWorkbook,                // Workbooks.Add(value)
    SetBlock,                   // Range(A1, last).Value := the plan's block
    SetName,                    // worksheet Name := text
    HorizontalAlignment,        // range (or every column) HorizontalAlignment := value
    ColumnWidth,                // range (or every column) ColumnWidth := value
    InteriorColorIndex,         // range Interior.ColorIndex := value
    InteriorPattern,            // range Interior.Pattern := value
    InteriorPatternColorIndex,  // range Interior.PatternColorIndex := value
    FontColor,                  // range Font.Color := value (red + 256 green + 65536 blue)
    FontBold,                   // range Font.Bold := value != 0
    FontItalic,                 // range Font.Italic := value != 0
    BorderAround,               // range BorderAround(LineStyle 1, Weight 2, ColorIndex 5, Color 255)
    Delete,                     // range Delete(Shift value)
    SetCell,                    // Cells.Item(row, column).Value := text (the range's first cell)
    Visible,                    // application Visible := true
  };

  Kind kind;
  CellRange range;
  // Every column of the sheet (Columns) instead of `range`.
  bool allColumns = false;
  std::int64_t value = 0;
  std::string text;

  // The call in the spreadsheet's words, for tests and for reading a plan: Range("B2","B5").Interior...
  std::string describe() const;
};

// "A", "B", ... "Z", "AA" for a column counted from 1.
std::string columnLetters(int column);
// "B5".
std::string cellName(int row, int column);

}  // namespace melvorin
