// The workbook engine: what the export's calls leave on the sheet.
#include "excel/worksheet.h"

#include <gtest/gtest.h>

#include "excel/excel_test_support.h"
#include "excel/export_plan.h"
#include "store/program_settings.h"

namespace melvorin {
namespace {

using Kind = ExcelCall::Kind;

// The third field stays false, so the call reaches the cells of `range` alone; a test that means
// every column builds its ExcelCall by hand, with true there and an empty range.
ExcelCall call(Kind kind, CellRange range, std::int64_t value = 0, std::string text = {}) {
  return {kind, range, false, value, std::move(text)};
}

// The deleted range is A1:A2, so B1 and B2 move into column A and what stood in C, here nothing,
// moves into B. That is why B1 must come out with no text, a default format and no lines, and why
// A3, a row below the range, must not move.
TEST(Worksheet, DeleteShiftsCellsWithTheirFormatsAndLinesLeft) {
  const ExportPlan none;
  Worksheet sheet;
  sheet.apply(call(Kind::SetCell, CellRange::cell(1, 1), 0, "a"), none);
  sheet.apply(call(Kind::SetCell, CellRange::cell(1, 2), 0, "b"), none);
  sheet.apply(call(Kind::SetCell, CellRange::cell(3, 1), 0, "below"), none);
  sheet.apply(call(Kind::InteriorColorIndex, CellRange::cell(1, 2), 24), none);
  sheet.apply(call(Kind::FontBold, CellRange::cell(1, 2), 1), none);
  // One box round B1:B2, with no line between the two cells: B1 gets top, left and right, B2
  // bottom, left and right. The move must carry these edges to A1 and A2 unchanged.
  sheet.apply(call(Kind::BorderAround, {1, 2, 2, 2}), none);
  sheet.apply(call(Kind::ColumnWidth, CellRange::cell(1, 1), 31), none);
  sheet.apply(call(Kind::Delete, {1, 1, 2, 1}, xl::kShiftToLeft), none);

  EXPECT_EQ(sheet.cell(1, 1).text, "b");
  EXPECT_EQ(sheet.cell(1, 1).format.fill, 24);
  EXPECT_TRUE(sheet.cell(1, 1).format.bold);
  EXPECT_EQ(sheet.borders(1, 1), kTopSide | kLeftSide | kRightSide);
  EXPECT_EQ(sheet.borders(2, 1), kBottomSide | kLeftSide | kRightSide);
  EXPECT_EQ(sheet.cell(1, 2).text, "");
  EXPECT_EQ(sheet.cell(1, 2).format, CellFormat{});
  EXPECT_EQ(sheet.borders(1, 2), 0);
  EXPECT_EQ(sheet.cell(3, 1).text, "below") << "rows outside the range stay";
  EXPECT_EQ(sheet.columnWidth(1), 31) << "the column keeps its width";
}

// Both settings are applied while the sheet has no cells, so they have to be remembered for the
// columns. D7 takes the alignment when it is written afterwards, and column 9 reports its width
// without ever holding a cell.
TEST(Worksheet, SettingsOnEveryColumnReachCellsWrittenLater) {
  const ExportPlan none;
  Worksheet sheet;
  sheet.apply({Kind::HorizontalAlignment, {}, true, xl::kRight, {}}, none);
  sheet.apply({Kind::ColumnWidth, {}, true, 14, {}}, none);
  sheet.apply(call(Kind::SetCell, CellRange::cell(7, 4), 0, "x"), none);
  EXPECT_EQ(sheet.cell(7, 4).format.alignment, xl::kRight);
  EXPECT_EQ(sheet.columnWidth(9), 14);
}

// The boxes of "Вертикальные" and "Все", repeated per row, are merged into one line per side.
TEST(Worksheet, RepeatedBoxesLeaveTheLinesOfTheirKind) {
  // The table's 40 rows and the header fill rows 1 to 41. Row 5 is an inner row, where a line
  // shows only if some box starts, ends or runs along there.
  ProgramSettings settings;
  settings.excelHeaderBorderColour = false;
  settings.excelRowNumbers = true;
  const SongTable table = test::tableOfRows(40);  // L = 41
  for (int kind : {0, 1, 2}) {
    settings.excelBorderKind = static_cast<std::uint8_t>(kind);
    const ExportPlan plan = planExport({table, settings, {}, "", "", ""});
    Worksheet sheet;
    sheet.applyAll(plan);
    switch (kind) {
      case 0:
        // Columns A to G are boxed from row 1 to row 41 as a whole, so an inner row has sides
        // only, and the top and bottom lines fall on the first and last rows.
        EXPECT_EQ(sheet.borders(5, 1), kLeftSide | kRightSide);
        EXPECT_EQ(sheet.borders(1, 1), kTopSide | kLeftSide | kRightSide);
        EXPECT_EQ(sheet.borders(41, 7), kBottomSide | kLeftSide | kRightSide);
        EXPECT_EQ(sheet.borders(5, 8), kTopSide | kLeftSide | kRightSide);  // H(5):H(41) starts there
        break;
      case 1:
        // Each box spans two rows of A:G. Row 2 ends the box of rows 1 and 2 and starts that of
        // rows 2 and 3, so D2 has a top and a bottom but no sides, and H2 lies outside.
        EXPECT_EQ(sheet.borders(1, 1), kTopSide | kLeftSide);
        EXPECT_EQ(sheet.borders(2, 4), kTopSide | kBottomSide);
        EXPECT_EQ(sheet.borders(2, 8), 0);
        break;
      case 2:
        EXPECT_EQ(sheet.borders(5, 3), kTopSide | kBottomSide | kLeftSide | kRightSide);
        break;
    }
  }
}

// With two rows the last row is 3, so the heading stands in row 5 and the stamp in row 6. Both are
// expected in column B, since they are written after the move to the left and do not take part in
// it.
TEST(Worksheet, TheExportWithoutRowNumbersStartsWithTheFileNames) {
  ProgramSettings settings;
  settings.excelRowNumbers = false;
  const SongTable table = test::tableOfRows(2);
  Worksheet sheet;
  sheet.applyAll(planExport({table, settings, {0, 11, 12, 13, 14, 15, 16, 17, 18, 19}, "", "", "stamp"}));
  EXPECT_EQ(sheet.name(), exportSheetName());
  EXPECT_EQ(sheet.cell(2, 1).text, "r1c1");
  EXPECT_EQ(sheet.cell(2, 1).format.fill, 4) << "the fill of the file names moved left with them";
  EXPECT_EQ(sheet.cell(1, 6).format.fill, 6) << "the header fill moved left with its cells";
  EXPECT_EQ(sheet.cell(1, 7).format.fill, 0);
  EXPECT_EQ(sheet.cell(1, 9).format.fill, 2) << "J1's fill, moved to I1";
  EXPECT_EQ(sheet.cell(2, 10).text, "");
  EXPECT_EQ(sheet.columnWidth(1), 11) << "w(1) by the widest text, set after the move";
  EXPECT_EQ(sheet.cell(6, 2).text, "stamp");
  EXPECT_EQ(sheet.cell(5, 2).text, additionalInformationHeading());
}

}  // namespace
}  // namespace melvorin
