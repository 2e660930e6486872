// The export as its list of calls: the steps for the settings that change them.
#include "excel/export_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "excel/excel_test_support.h"
#include "store/program_settings.h"
#include "support/local_time.h"

namespace melvorin {
namespace {

// The export is checked here as data: planExport turns table, settings, widths and texts into an
// ordered list of calls, and these tests compare the calls' descriptions as text. The fixture
// plans afresh at each request, so a test changes a setting and simply asks again. One test fixes
// the complete list and its order for a single song; the others look for the lines that a setting
// adds, moves or removes. The cell texts are not in the call list and are read through blockText.
std::vector<std::string> described(const ExportPlan& plan) {
  std::vector<std::string> lines;
  // The descriptions come in cp1251, while the expected lines are UTF-8 literals.
  for (const ExcelCall& call : plan.calls) lines.push_back(cp1251ToUtf8(call.describe()));
  return lines;
}

class ExportPlanTest : public ::testing::Test {
 protected:
  // Reads the fixture's members at the moment of the call; a plan kept from earlier does not
  // follow later changes to settings or table.
  ExportPlan plan() {
    ExportInputs inputs{table, settings, widths, "List1", "List2", "05.01.2004"};
    return planExport(inputs);
  }
  std::vector<std::string> lines() { return described(plan()); }
  std::size_t count(const std::string& line) {
    // Kept in a variable because lines() returns a new vector at each call, and begin and end must
    // belong to the same one.
    const auto all = lines();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
  }

  SongTable table = test::tableOfRows(1);
  ProgramSettings settings;
  // Entry i is 10 + i from column 1 on, so a width in the plan tells which entry it came from. In
  // the default plan B to F and H to J take their entry as it is, G is expected at 17 for an entry
  // of 16, and A does not use its 0.
  std::array<int, kColumnCount> widths = {0, 11, 12, 13, 14, 15, 16, 17, 18, 19};
};

TEST_F(ExportPlanTest, DefaultSettingsGiveTheWholeListForOneRow) {
  // With one song the header is row 1 and the song row 2, so the block is A1 to J2, row 3 stays
  // empty, and the additional information stands in rows 4 and 5. The order counts, because later
  // calls override earlier ones on the same cells: all columns first get width 14 and then their
  // own, and A gets 8 and then 9.
  const std::vector<std::string> expected = {
      "Workbooks.Add(-4167)",
      "Range(\"A1\",\"J2\").Value := block",
      "Name := \"Список караоке файлов\"",
      "Columns.HorizontalAlignment := -4152",
      "Columns.ColumnWidth := 14",
      // header fill: the number column, then A1:G1
      "Range(\"A1\",\"A2\").Interior.ColorIndex := 8",
      "Range(\"A1\",\"A2\").Interior.Pattern := 1",
      "Range(\"A1\",\"A2\").Interior.PatternColorIndex := -4105",
      "Range(\"A1\",\"G1\").Interior.ColorIndex := 6",
      "Range(\"A1\",\"G1\").Interior.Pattern := 1",
      "Range(\"A1\",\"G1\").Interior.PatternColorIndex := -4105",
      // table fill, B to J
      "Range(\"B2\",\"B2\").Interior.ColorIndex := 24",
      "Range(\"B2\",\"B2\").Interior.Pattern := 1",
      "Range(\"B2\",\"B2\").Interior.PatternColorIndex := -4105",
      "Range(\"C2\",\"C2\").Interior.ColorIndex := 4",
      "Range(\"C2\",\"C2\").Interior.Pattern := 1",
      "Range(\"C2\",\"C2\").Interior.PatternColorIndex := -4105",
      "Range(\"D2\",\"D2\").Interior.ColorIndex := 19",
      "Range(\"D2\",\"D2\").Interior.Pattern := 1",
      "Range(\"D2\",\"D2\").Interior.PatternColorIndex := -4105",
      "Range(\"E2\",\"E2\").Interior.ColorIndex := 22",
      "Range(\"E2\",\"E2\").Interior.Pattern := 1",
      "Range(\"E2\",\"E2\").Interior.PatternColorIndex := -4105",
      "Range(\"F2\",\"F2\").Interior.ColorIndex := 20",
      "Range(\"F2\",\"F2\").Interior.Pattern := 1",
      "Range(\"F2\",\"F2\").Interior.PatternColorIndex := -4105",
      "Range(\"G2\",\"G2\").Interior.ColorIndex := 15",
      "Range(\"G2\",\"G2\").Interior.Pattern := 1",
      "Range(\"G2\",\"G2\").Interior.PatternColorIndex := -4105",
      "Range(\"H2\",\"H2\").Interior.ColorIndex := 8",
      "Range(\"H2\",\"H2\").Interior.Pattern := 1",
      "Range(\"H2\",\"H2\").Interior.PatternColorIndex := -4105",
      "Range(\"I2\",\"I2\").Interior.ColorIndex := 8",
      "Range(\"I2\",\"I2\").Interior.Pattern := 1",
      "Range(\"I2\",\"I2\").Interior.PatternColorIndex := -4105",
      "Range(\"J2\",\"J2\").Interior.ColorIndex := 8",
      "Range(\"J2\",\"J2\").Interior.Pattern := 1",
      "Range(\"J2\",\"J2\").Interior.PatternColorIndex := -4105",
      // text colours (the number column's comes later: the header text colour is on)
      "Range(\"B1\",\"B2\").Font.Color := 255",
      "Range(\"C1\",\"C2\").Font.Color := 8388608",
      "Range(\"D1\",\"D2\").Font.Color := 32768",
      "Range(\"E1\",\"E2\").Font.Color := 8388736",
      "Range(\"F1\",\"F2\").Font.Color := 8421376",
      "Range(\"G1\",\"G2\").Font.Color := 16711680",
      "Range(\"H1\",\"H2\").Font.Color := 0",
      "Range(\"I1\",\"I2\").Font.Color := 0",
      "Range(\"J1\",\"J2\").Font.Color := 0",
      // "Все": one box per column and row pair
      "Range(\"A1\",\"A2\").BorderAround(1, 2, 5, 255)",
      "Range(\"B1\",\"B2\").BorderAround(1, 2, 5, 255)",
      "Range(\"C1\",\"C2\").BorderAround(1, 2, 5, 255)",
      "Range(\"D1\",\"D2\").BorderAround(1, 2, 5, 255)",
      "Range(\"E1\",\"E2\").BorderAround(1, 2, 5, 255)",
      "Range(\"F1\",\"F2\").BorderAround(1, 2, 5, 255)",
      "Range(\"G1\",\"G2\").BorderAround(1, 2, 5, 255)",
      "Range(\"H1\",\"H2\").BorderAround(1, 2, 5, 255)",
      "Range(\"I1\",\"I2\").BorderAround(1, 2, 5, 255)",
      "Range(\"J1\",\"J2\").BorderAround(1, 2, 5, 255)",
      // the number column
      "Range(\"A1\",\"A2\").Font.Color := 16711680",
      "Range(\"A1\",\"A2\").BorderAround(1, 2, 5, 255)",
      "Range(\"A1\",\"A2\").HorizontalAlignment := -4108",
      "Range(\"A1\",\"A2\").Font.Italic := true",
      "Range(\"A1\",\"A2\").Font.Bold := true",
      // the header row
      "Range(\"A1\",\"J1\").HorizontalAlignment := -4108",
      "Range(\"A1\",\"J1\").Font.Bold := true",
      "Range(\"A1\",\"J1\").Font.Color := 16711680",
      "Range(\"A1\",\"J1\").BorderAround(1, 2, 5, 255)",
      "Range(\"A1\",\"B1\").BorderAround(1, 2, 5, 255)",
      "Range(\"B1\",\"C1\").BorderAround(1, 2, 5, 255)",
      "Range(\"C1\",\"D1\").BorderAround(1, 2, 5, 255)",
      "Range(\"D1\",\"E1\").BorderAround(1, 2, 5, 255)",
      "Range(\"E1\",\"F1\").BorderAround(1, 2, 5, 255)",
      "Range(\"F1\",\"G1\").BorderAround(1, 2, 5, 255)",
      "Range(\"G1\",\"H1\").BorderAround(1, 2, 5, 255)",
      "Range(\"H1\",\"I1\").BorderAround(1, 2, 5, 255)",
      "Range(\"I1\",\"J1\").BorderAround(1, 2, 5, 255)",
      // widths
      "Range(\"A1\",\"A2\").ColumnWidth := 8",
      "Range(\"A1\",\"A2\").ColumnWidth := 9",
      "Range(\"B1\",\"B2\").ColumnWidth := 11",
      "Range(\"C1\",\"C2\").ColumnWidth := 12",
      "Range(\"D1\",\"D2\").ColumnWidth := 13",
      "Range(\"E1\",\"E2\").ColumnWidth := 14",
      "Range(\"F1\",\"F2\").ColumnWidth := 15",
      "Range(\"G1\",\"G2\").ColumnWidth := 17",
      "Range(\"H1\",\"H2\").ColumnWidth := 17",
      "Range(\"I1\",\"I2\").ColumnWidth := 18",
      "Range(\"J1\",\"J2\").ColumnWidth := 19",
      // additional information: heading in row 4, stamp and the second list's text in row 5
      "Cells.Item(5, 2).Value := \"05.01.2004\"",
      "Cells.Item(4, 2).Value := \"Дополнительная информация:\"",
      "Range(\"B4\",\"B4\").Interior.ColorIndex := 27",
      "Range(\"B4\",\"B4\").Interior.Pattern := 1",
      "Range(\"B4\",\"B4\").Interior.PatternColorIndex := -4105",
      "Range(\"B4\",\"B4\").HorizontalAlignment := -4131",
      "Range(\"B5\",\"B5\").Font.Color := 8388608",
      "Cells.Item(5, 3).Value := \"List2\"",
      "Visible := true",
  };
  EXPECT_EQ(lines(), expected);
  const ExportPlan whole = plan();
  EXPECT_EQ(whole.blockText(1, 1), "\xB9");  // "№"
  // blockText takes row and column from 1. Sheet column 1 is the table's number column 0, so sheet
  // column 10 holds table column 9, "r1c9".
  EXPECT_EQ(whole.blockText(2, 1), "1");
  EXPECT_EQ(whole.blockText(2, 10), "r1c9");
}

TEST_F(ExportPlanTest, WithoutRowNumbersTheNumberColumnIsEmptiedWidenedAndDeleted) {
  settings.excelRowNumbers = false;
  const ExportPlan result = plan();
  // The block keeps its shape without row numbers: column 1 is only emptied, and the file name
  // still stands in column 2.
  EXPECT_EQ(result.blockText(2, 1), "");
  EXPECT_EQ(result.blockText(2, 2), "r1c1");
  const auto all = described(result);
  // Gives the index of the line's first occurrence, or the size of the list when the line is
  // absent.
  auto position = [&all](const std::string& line) { return std::find(all.begin(), all.end(), line) - all.begin(); };
  EXPECT_EQ(count("Range(\"A1\",\"A2\").Interior.ColorIndex := 8"), 0u);  // no number-column header fill
  // The fills stand one letter further left than with row numbers: 24 moves from B to A, and the
  // last 8 from J to I. J2 then gets no table fill, and J1 gets a colour of its own.
  EXPECT_EQ(count("Range(\"A2\",\"A2\").Interior.ColorIndex := 24"), 1u);
  EXPECT_EQ(count("Range(\"I2\",\"I2\").Interior.ColorIndex := 8"), 1u);
  EXPECT_EQ(count("Range(\"J2\",\"J2\").Interior.ColorIndex := 8"), 0u);
  EXPECT_EQ(count("Range(\"J1\",\"J1\").Interior.ColorIndex := 2"), 1u);
  EXPECT_EQ(count("Range(\"A1\",\"A2\").Font.Bold := true"), 0u);
  // The widening has to come before the delete: afterwards the same address names the column that
  // has moved into A.
  EXPECT_LT(position("Range(\"A1\",\"A2\").ColumnWidth := 31"), position("Range(\"A1\",\"A2\").Delete(1)"));
  EXPECT_EQ(count("Range(\"A1\",\"A2\").ColumnWidth := 11"), 1u);  // w(1) now stands in A
  // Nine table columns fill A to I, so J is left over and gets width 0.
  EXPECT_EQ(count("Range(\"J1\",\"J2\").ColumnWidth := 0"), 1u);
  // count() plans anew, so it sees this change, although result and all were made before it.
  settings.excelHeaderTextColour = false;
  EXPECT_EQ(count("Range(\"A1\",\"A2\").Font.Color := 128"), 1u);
}

TEST_F(ExportPlanTest, TitlesOffLeaveTheFirstRowEmptyButFilled) {
  settings.excelColumnTitles = false;
  const ExportPlan result = plan();
  // Only the titles' texts and their bold type go. Row 1 itself stays, with its fill, so the songs
  // still begin in row 2.
  EXPECT_EQ(result.blockText(1, 2), "");
  EXPECT_EQ(result.blockText(2, 2), "r1c1");
  EXPECT_EQ(count("Range(\"A1\",\"G1\").Interior.ColorIndex := 6"), 1u);
  EXPECT_EQ(count("Range(\"A1\",\"J1\").Font.Bold := true"), 0u);
}

TEST_F(ExportPlanTest, BorderKindsRepeatTheirBoxesPerRow) {
  table = test::tableOfRows(3);  // L = 4, k from 1 to 3
  // Takes away the boxes of the header row and of the number column, so that the totals below
  // count the table's own boxes alone.
  settings.excelHeaderBorderColour = false;
  struct Case {
    int kind;
    std::vector<std::pair<std::string, std::size_t>> boxes;
  };
  // Kind 0 draws A to G from row 1 to L once for each k, which repeats the same box three times,
  // while H to J start at row k: H1 to H4, H2 to H4, H3 to H4. Kind 1 draws one box from A to G
  // over rows k and k + 1, and kind 2 draws such a pair of rows for each column separately. Kind 3
  // draws none.
  const Case cases[] = {
      {0,
       {{"Range(\"A1\",\"A4\").BorderAround(1, 2, 5, 255)", 3},
        {"Range(\"G1\",\"G4\").BorderAround(1, 2, 5, 255)", 3},
        {"Range(\"H1\",\"H4\").BorderAround(1, 2, 5, 255)", 1},
        {"Range(\"H3\",\"H4\").BorderAround(1, 2, 5, 255)", 1},
        {"Range(\"J2\",\"J4\").BorderAround(1, 2, 5, 255)", 1}}},
      {1,
       {{"Range(\"A1\",\"G2\").BorderAround(1, 2, 5, 255)", 1},
        {"Range(\"A3\",\"G4\").BorderAround(1, 2, 5, 255)", 1}}},
      {2,
       {{"Range(\"A1\",\"A2\").BorderAround(1, 2, 5, 255)", 1},
        {"Range(\"J3\",\"J4\").BorderAround(1, 2, 5, 255)", 1}}},
      {3, {}},
  };
  // Indexed by kind. With three rows, kinds 0 and 2 give 10 columns times 3 boxes, and kind 1
  // gives one box per row.
  const std::size_t totals[] = {30, 3, 30, 0};
  for (const Case& c : cases) {
    settings.excelBorderKind = static_cast<std::uint8_t>(c.kind);
    const auto all = lines();
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                  all.begin(), all.end(),
                  [](const std::string& line) { return line.find("BorderAround") != std::string::npos; })),
              totals[c.kind])
        << "kind " << c.kind;
    for (const auto& [line, times] : c.boxes) EXPECT_EQ(count(line), times) << "kind " << c.kind << ": " << line;
  }
  // The switch for table borders outranks the kind: kind 2 would otherwise draw this box once.
  settings.excelTableBorders = false;
  settings.excelBorderKind = 2;
  EXPECT_EQ(count("Range(\"A1\",\"A2\").BorderAround(1, 2, 5, 255)"), 0u);
}

TEST_F(ExportPlanTest, AdditionalTextsMoveRightBehindTheStamp) {
  settings.excelUseList1 = true;
  settings.excelAddLine = true;
  settings.excelExtraLine = "Line";
  // The stamp holds column 2, so the texts follow from column 3 in a fixed order: first list,
  // second list, extra line.
  EXPECT_EQ(count("Cells.Item(5, 3).Value := \"List1\""), 1u);
  EXPECT_EQ(count("Cells.Item(5, 4).Value := \"List2\""), 1u);
  EXPECT_EQ(count("Cells.Item(5, 5).Value := \"Line\""), 1u);
  settings.excelAddDateTime = false;
  // The heading depends on the stamp. Without it the texts start in column 2 but stay in row 5,
  // leaving rows 3 and 4 empty; the import has a rule of its own to recognise that form.
  EXPECT_EQ(count("Cells.Item(4, 2).Value := \"Дополнительная информация:\""), 0u);
  EXPECT_EQ(count("Cells.Item(5, 2).Value := \"List1\""), 1u);
  EXPECT_EQ(count("Cells.Item(5, 3).Value := \"List2\""), 1u);
  EXPECT_EQ(count("Cells.Item(5, 4).Value := \"Line\""), 1u);
}

TEST_F(ExportPlanTest, AnEmptyTableGivesNoCall) {
  table = test::tableOfRows(0);
  // Not even the call that adds a workbook is planned.
  EXPECT_TRUE(plan().calls.empty());
}

TEST(ExportStamp, DateAndTimeForms) {
  // The month's name is used by form 0 alone; days, months, hours, minutes and seconds are padded
  // to two digits. A form beyond 2 gives an empty stamp.
  const std::tm now = test::localParts(2004, 1, 5, 14, 7, 9);
  EXPECT_EQ(exportStamp(0, now, "Jan"), "05.Jan.2004");
  EXPECT_EQ(exportStamp(1, now, "Jan"), "14.07.09");
  EXPECT_EQ(exportStamp(2, now, "Jan"), "05.01.2004  14.07.09");
  EXPECT_EQ(exportStamp(3, now, "Jan"), "");
}

}  // namespace
}  // namespace melvorin
