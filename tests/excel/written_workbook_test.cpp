// The export read back out of the written file: for a table of settings, every fill, font colour,
// bold and italic, alignment, border edge, width and text of the additional information, compared with
// what the export's steps say, worked out here cell by cell from the steps themselves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "excel/excel_export.h"
#include "excel/excel_test_support.h"
#include "excel/xlsx_style_reader.h"
#include "platform/failure.h"
#include "store/program_settings.h"
#include "support/delegating_file_system.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

using test::CellLook;

// Three rows are enough for the boxes that span two rows to overlap, and keep the cell by cell
// comparison short.
constexpr int kRows = 3;
constexpr int kLast = kRows + 1;  // L
// Indexed by table column, 0 being the row number. The 300 is wider than the 255 that `width`
// allows, so the cap is tested too, in column F with row numbers and in column E without them.
const std::array<int, kColumnCount> kWidest = {0, 11, 12, 13, 14, 300, 16, 17, 18, 19};

// The palette's colours of the fills the export uses, and the font colours as red, green, blue.
std::string fillRgb(int index) {
  // An index that is not listed makes `at` throw, so a fill added to the steps has to be added
  // here as well. 6 and 27 give the same colour, and the comparison can't tell them apart.
  static const std::map<int, std::string> colours = {{2, "FFFFFF"},  {4, "00FF00"},  {6, "FFFF00"},  {8, "00FFFF"},
                                                     {15, "C0C0C0"}, {19, "FFFFCC"}, {20, "CCFFFF"}, {22, "FF8080"},
                                                     {24, "CCCCFF"}, {27, "FFFF00"}};
  return colours.at(index);
}
const char* const kDarkRed = "800000";
const char* const kBlue = "0000FF";
const std::array<const char*, 9> kColumnFonts = {"FF0000", "000080", "008000", "800080", "008080",
                                                 "0000FF", "000000", "000000", "000000"};  // B to J

// The sheet as the steps leave it, one column wider than J for the cells that move in from the right.
class ExpectedSheet {
 public:
  // The blocks run in the order of the export's steps, and a later one overwrites what an earlier
  // one set: the blue of the header replaces the column colours in row 1, for example. The move to
  // the left comes after all formats of the table and before the additional information, which
  // therefore stays in column B. Reordering blocks changes the expected sheet.
  ExpectedSheet(const ProgramSettings& s, const SongTable& table) {
    CellLook plain;
    plain.alignment = "right";
    for (auto& row : cells_) row.fill(plain);
    const bool numbers = s.excelRowNumbers;
    // Row 0 of the table holds the titles and column 0 the row numbers, so cell (r, c) shows table
    // cell (c - 1, r - 1). Without titles row 1 has no text but still receives the formats below.
    for (int r = s.excelColumnTitles ? 1 : 2; r <= kLast; ++r)
      for (int c = numbers ? 1 : 2; c <= 10; ++c) at(r, c).text = std::string(table.cell(c - 1, r - 1));
    if (s.excelHeaderFill) {
      if (numbers) each(1, 1, kLast, 1, [](CellLook& l) { l.fill = fillRgb(8); });
      each(1, 1, 1, 7, [](CellLook& l) { l.fill = fillRgb(6); });
    }
    if (s.excelTableFill) {
      // 0 means that the column gets no fill here. Without row numbers the list starts one column
      // earlier, but the move then drops column A with its 24, so the file names end up with 4,
      // where they have 24 when the numbers are shown.
      const std::array<int, 10> withNumbers = {0, 24, 4, 19, 22, 20, 15, 8, 8, 8};
      const std::array<int, 10> withoutNumbers = {24, 4, 19, 22, 20, 15, 8, 8, 8, 0};
      for (int c = 1; c <= 10; ++c)
        if (const int index = (numbers ? withNumbers : withoutNumbers)[static_cast<std::size_t>(c - 1)])
          each(2, c, kLast, c, [&](CellLook& l) { l.fill = fillRgb(index); });
      if (!numbers) at(1, 10).fill = fillRgb(2);
    }
    if (s.excelTableTextColour) {
      if (!s.excelHeaderTextColour) each(1, 1, kLast, 1, [](CellLook& l) { l.fontColour = kDarkRed; });
      for (int c = 2; c <= 10; ++c)
        each(1, c, kLast, c, [&](CellLook& l) { l.fontColour = kColumnFonts[static_cast<std::size_t>(c - 2)]; });
    }
    if (s.excelTableBorders) {
      // Boxes only add lines, so going over the same cells for each k does no harm. With kind 0
      // the boxes of A to G are the same each time, while those of H to J start one row lower each
      // time and so put a top line on rows 1 to 3.
      for (int k = 1; k < kLast; ++k) {
        if (s.excelBorderKind == 2)
          for (int c = 1; c <= 10; ++c) box(k, c, k + 1, c);
        if (s.excelBorderKind == 1) box(k, 1, k + 1, 7);
        if (s.excelBorderKind == 0) {
          for (int c = 1; c <= 7; ++c) box(1, c, kLast, c);
          for (int c = 8; c <= 10; ++c) box(k, c, kLast, c);
        }
      }
    }
    if (numbers) {
      if (s.excelHeaderTextColour) each(1, 1, kLast, 1, [](CellLook& l) { l.fontColour = kBlue; });
      if (s.excelHeaderBorderColour)
        for (int k = 1; k < kLast; ++k) box(k, 1, k + 1, 1);
      // Runs after the table's colours and alignment, so the number column keeps its own look
      // whatever the table options are. Italic is only ever added.
      each(1, 1, kLast, 1, [&](CellLook& l) {
        l.alignment = "center";
        l.italic = l.italic || s.excelItalicNumbers;
        l.bold = true;
      });
    }
    if (s.excelColumnTitles) {
      each(1, 1, 1, 10, [&](CellLook& l) {
        l.alignment = "center";
        l.bold = true;
        if (s.excelHeaderTextColour) l.fontColour = kBlue;
      });
      if (s.excelHeaderBorderColour) {
        box(1, 1, 1, 10);
        // Each box covers two neighbouring cells and the next one starts at its second cell, so B1
        // gets its right line from A1:B1 and its left line from B1:C1. These boxes and the outer
        // one leave A1 without a right line and J1 without a left one.
        for (int c = 1; c < 10; ++c) box(1, c, 1, c + 1);
      }
    }
    widths_.fill(14);
    if (!numbers) {
      widths_[1] = 31;
      // Copying from left to right reads each cell before it is overwritten. J takes the plain
      // cell K, which is then reset. Widths belong to the columns and do not move, so the 31 stays
      // with column A.
      for (int r = 1; r <= kLast; ++r) {
        for (int c = 1; c <= 10; ++c) at(r, c) = at(r, c + 1);
        at(r, 11) = plain;
      }
    } else {
      widths_[1] = 8;
    }
    // With row numbers, table column c - 1 stands in sheet column c, and G is one wider: 16 + 1 =
    // 17. Without them the columns have moved, so c is the table column itself, and J, left with
    // nothing, gets width 0, which the file shows as a hidden column.
    if (s.excelWidestLineWidths)
      for (int c = 1; c <= 10; ++c)
        widths_[static_cast<std::size_t>(c)] =
            numbers ? (c == 1 ? 9 : kWidest[static_cast<std::size_t>(c - 1)] + (c == 7 ? 1 : 0))
                    : (c < 10 ? kWidest[static_cast<std::size_t>(c)] : 0);
    // Counts the places already taken in row L + 3, starting from B. With the date and List2 but
    // no List1, the date is in B, List2 in C and the extra line in D; without the date, the first
    // text used takes B.
    int c = 0;
    if (s.excelAddDateTime) {
      at(kLast + 3, 2).text = "05.01.2004";
      c = 1;
      at(kLast + 2, 2).text = additionalInformationHeading();
      if (s.excelTableFill) at(kLast + 2, 2).fill = fillRgb(27);
      at(kLast + 2, 2).alignment = "left";
      if (s.excelTableTextColour) at(kLast + 3, 2).fontColour = "000080";
    }
    if (s.excelUseList1) at(kLast + 3, 2 + c++).text = "List1";
    if (s.excelUseList2) at(kLast + 3, 2 + c++).text = "List2";
    if (s.excelAddLine) at(kLast + 3, 2 + c).text = s.excelExtraLine;
  }

  // Rows and columns count from 1 as on the sheet: the row must be from 1 to kLast + 3 and the
  // column from 1 to 11, K being the spare one.
  CellLook& at(int row, int column) {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  // A width past 255 is expected to be cut to 255, so the 300 in `kWidest` becomes 255.
  double width(int column) const { return std::min(widths_[static_cast<std::size_t>(column)], 255); }

 private:
  template <typename Change>
  void each(int r1, int c1, int r2, int c2, Change change) {
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) change(at(r, c));
  }
  // Sets the outer edges of the range and clears none, so overlapping boxes add up to the union of
  // their lines, and the cells inside a larger range get nothing.
  void box(int r1, int c1, int r2, int c2) {
    each(r1, c1, r1, c2, [](CellLook& l) { l.top = true; });
    each(r2, c1, r2, c2, [](CellLook& l) { l.bottom = true; });
    each(r1, c1, r2, c1, [](CellLook& l) { l.left = true; });
    each(r1, c2, r2, c2, [](CellLook& l) { l.right = true; });
  }

  std::array<std::array<CellLook, 11>, kLast + 3> cells_;
  std::array<int, 11> widths_{};
};

// Puts the whole look into one string, so that a failed comparison prints both cells in full. The
// text must be in code page 1251, as it is turned into UTF-8 for printing.
std::string describe(const CellLook& l) {
  return "'" + cp1251ToUtf8(l.text) + "' fill " + l.fill + " font " + l.fontColour + (l.bold ? " bold" : "") +
         (l.italic ? " italic" : "") + " align " + l.alignment + " lines " + (l.left ? "L" : "") +
         (l.right ? "R" : "") + (l.top ? "T" : "") + (l.bottom ? "B" : "");
}

// The file's width of a column that is `characters` wide: the characters and the cell padding.
double fileWidth(double characters) { return characters == 0 ? 0 : characters + 5.0 / 7; }

// Settings combinations: every option on, every option off, the row numbers without any border (which
// once crashed the export), and a spread of others from a fixed sequence.
std::vector<ProgramSettings> combinations() {
  std::vector<ProgramSettings> all;
  // Bits 0 to 13 switch the options in the order of the list, and the bits from 14 up give the
  // border kind modulo 3. 0x3FFF | (2u << 14) is thus every option on with kind 2, and plain
  // 0x3FFF the same with kind 0.
  auto fromBits = [](std::uint32_t bits) {
    ProgramSettings s;
    bool* options[] = {
        &s.excelRowNumbers,      &s.excelColumnTitles,     &s.excelHeaderFill,   &s.excelTableFill,
        &s.excelTableTextColour, &s.excelHeaderTextColour, &s.excelTableBorders, &s.excelHeaderBorderColour,
        &s.excelItalicNumbers,   &s.excelWidestLineWidths, &s.excelAddDateTime,  &s.excelUseList1,
        &s.excelUseList2,        &s.excelAddLine};
    for (std::size_t i = 0; i < std::size(options); ++i) *options[i] = (bits >> i) & 1u;
    s.excelBorderKind = static_cast<std::uint8_t>((bits >> 14) % 3);
    s.excelExtraLine = "Line";
    return s;
  };
  all.push_back(fromBits(0x3FFF | (2u << 14)));
  all.push_back(fromBits(0x3FFF | (1u << 14)));
  all.push_back(fromBits(0x3FFF));
  all.push_back(fromBits(0));
  ProgramSettings crash = fromBits(0x3FFF);
  crash.excelTableBorders = crash.excelHeaderBorderColour = false;
  all.push_back(crash);
  // The start value is fixed, so every run tests the same settings and a failure can be repeated.
  // The multiplication is meant to wrap at 32 bits. The lowest bits of such a sequence repeat
  // quickly, the last one simply alternating, so the shift leaves them out.
  std::uint32_t state = 20261219;
  for (int i = 0; i < 60; ++i) {
    state = state * 1664525u + 1013904223u;
    all.push_back(fromBits(state >> 8));
  }
  return all;
}

// The digits follow the order of the options in `fromBits`, so the first digit is bit 0. The order
// must be kept the same in both places for a failure's trace to be turned back into bits.
std::string settingsText(const ProgramSettings& s) {
  std::string text;
  for (bool b : {s.excelRowNumbers, s.excelColumnTitles, s.excelHeaderFill, s.excelTableFill, s.excelTableTextColour,
                 s.excelHeaderTextColour, s.excelTableBorders, s.excelHeaderBorderColour, s.excelItalicNumbers,
                 s.excelWidestLineWidths, s.excelAddDateTime, s.excelUseList1, s.excelUseList2, s.excelAddLine})
    text += b ? '1' : '0';
  return text + " kind " + std::to_string(s.excelBorderKind);
}

// Each combination is written over the same path, read back and compared over rows 1 to L + 3 and
// columns A to J, which takes in the additional information.
TEST(WrittenWorkbook, EveryCallOfThePlanLandsInTheFile) {
  test::TempFolder folder;
  const SongTable table = test::tableOfRows(kRows);
  const std::string path = folder.file("out.xlsx");
  for (const ProgramSettings& settings : combinations()) {
    SCOPED_TRACE(settingsText(settings));
    ASSERT_TRUE(exportXlsx({table, settings, kWidest, "List1", "List2", "05.01.2004"}, path, systemFileSystem()));
    const test::SheetLooks looks = test::readSheetLooks(path);
    ExpectedSheet expected(settings, table);
    int lastRow = 0, lastColumn = 0;
    for (int r = 1; r <= kLast + 3; ++r) {
      for (int c = 1; c <= 10; ++c) {
        const CellLook want = expected.at(r, c);
        CellLook got = looks.at(r, c);
        // The file holds UTF-8, while the expected texts are in code page 1251 like the table.
        got.text = utf8ToCp1251(got.text);
        EXPECT_EQ(describe(got), describe(want)) << cellName(r, c);
        CellLook plain;
        plain.alignment = "right";
        // The used range has to reach the last row and the furthest column with a cell that
        // differs from an untouched one, be it by text or by format alone. Rows are visited in
        // rising order, so the latest r is the largest; columns need the maximum.
        if (!(want == plain)) lastRow = r, lastColumn = std::max(lastColumn, c);
      }
    }
    EXPECT_EQ(looks.dimension, "A1:" + cellName(lastRow, lastColumn)) << "the used range";
    for (int c = 1; c <= 10; ++c) {
      const test::ColumnLook* column = looks.column(c);
      ASSERT_NE(column, nullptr) << c;
      EXPECT_NEAR(column->width, fileWidth(expected.width(c)), 0.01) << "column " << c;
      EXPECT_EQ(column->hidden, expected.width(c) == 0) << c;
      EXPECT_EQ(looks.styles.at(static_cast<std::size_t>(column->style)).alignment, "right") << c;
    }
    // The settings for every column must hold to the right of the table too, up to 16384, the last
    // column a sheet can have.
    for (int c : {11, 100, 16384}) {
      const test::ColumnLook* column = looks.column(c);
      ASSERT_NE(column, nullptr) << c;
      EXPECT_NEAR(column->width, fileWidth(14), 0.01);
      EXPECT_EQ(looks.styles.at(static_cast<std::size_t>(column->style)).alignment, "right") << c;
    }
  }
}

// A disk that fills up after the first megabyte of a file.
class FullDisk : public test::DelegatingFileSystem {
 public:
  // Passes the pieces on to the real file system and counts their bytes, from 0 for each file. The
  // piece that would go past the megabyte is not written; the failure is thrown from inside
  // `produce`, as a real write error would be, so the cleanup of the underlying `replaceFile` is
  // what gets tested.
  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    test::DelegatingFileSystem::replaceFile(path, [&](const PieceWriter& write) {
      std::size_t written = 0;
      produce([&](std::string_view piece) {
        written += piece.size();
        if (written > (1u << 20)) throw Failure::system(ENOSPC, path);
        write(piece);
      });
    });
  }
};

TEST(WrittenWorkbook, AFailedExportLeavesTheOldWorkbookWholeAndSaysWhy) {
  test::TempFolder folder;
  const std::string path = folder.file("old.xlsx");
  test::writeBytes(path, "the old workbook");
  // The table must be large enough for the written file to pass one megabyte, or the export would
  // succeed and the test fail.
  const SongTable table = test::tableOfRows(30000);
  const ProgramSettings settings;
  FullDisk disk;
  try {
    exportXlsx({table, settings, kWidest, "", "", ""}, path, disk);
    ADD_FAILURE() << "the export went through";
  } catch (const Failure& failure) {
    EXPECT_NE(failure.text().find(systemErrorText(ENOSPC)), std::string::npos) << failure.text();
  }
  EXPECT_EQ(test::readBytes(path), "the old workbook");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"old.xlsx"}) << "no temporary left behind";
}

TEST(WrittenWorkbook, ATableLongerThanASheetIsRefusedBeforeAnyWork) {
  test::TempFolder folder;
  const std::string path = folder.file("big.xlsx");
  ProgramSettings settings;
  // A sheet has 1048576 rows. The header takes one, and the additional information reaches down to
  // L + 3, so any one of these four options costs three more: 1048576 - 1 - 3 = 1048572.
  settings.excelAddDateTime = settings.excelUseList1 = settings.excelUseList2 = settings.excelAddLine = false;
  EXPECT_EQ(exportRowLimit(settings), 1048575) << "a sheet's rows less the header";
  settings.excelUseList2 = true;
  EXPECT_EQ(exportRowLimit(settings), 1048572) << "and less the additional information";
  SongTable table = test::tableOfRows(1);
  // One row more than the limit, so a bound that is off by one shows up.
  table.setRowCount(1048573);
  try {
    exportXlsx({table, settings, kWidest, "", "", ""}, path, systemFileSystem());
    ADD_FAILURE() << "the export went through";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), tooManyRowsMessage(1048573, 1048572));
    // The comparison above uses the same message function as the export, so these two lines check
    // that the numbers really appear in the text.
    EXPECT_NE(failure.text().find("1048573"), std::string::npos);
    EXPECT_NE(failure.text().find("1048572"), std::string::npos);
  }
  EXPECT_TRUE(folder.names().empty()) << "nothing written";
}

}  // namespace
}  // namespace melvorin
