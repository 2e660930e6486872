// The Excel commands as the window runs them: the import into the table and its state, the export shown
// by the desktop, and the export's date stamp.
#include "excel/excel_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "excel/excel_export.h"
#include "excel/excel_test_support.h"
#include "excel/workbook_reader.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"
#include "store/program_settings.h"
#include "support/fake_desktop_launcher.h"
#include "support/local_time.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

class OneWidthMeasure final : public TextWidthMeasure {
 public:
  int width(std::string_view text) const override { return static_cast<int>(text.size()); }
  int widestCharacter() const override { return 1; }
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::time_t time) : time_(time) {}
  std::time_t now() const override { return time_; }

 private:
  std::time_t time_;
};

class ExcelImportCommandTest : public ::testing::Test {
 protected:
  // A workbook of `rows` rows as the export writes it, with "Sheet title" over the title column.
  std::string workbookOf(int rows) {
    // Only the title header differs from what the table sets itself, so finding it after an import
    // shows that the headers came from the sheet.
    SongTable source = test::tableOfRows(rows);
    source.setCell(kTitleColumn, 0, "Sheet title");
    const std::string path = folder.file("in" + std::to_string(rows) + ".xlsx");
    // For zero rows a false result is accepted, since there is nothing to export.
    EXPECT_TRUE(exportXlsx({source, settings, {}, "", "", ""}, path, systemFileSystem()) || rows == 0);
    return path;
  }

  ImportOutcome import(const std::string& path, ColumnWidthMode mode = ColumnWidthMode::Fixed) {
    const WidthInputs widths{mode, {}, {}, measure, 1};
    return importWorkbook({table, state, forms, widths}, path);
  }

  test::TempFolder folder;
  ProgramSettings settings;
  // Must stay declared before forms: members are initialised in declaration order, and forms is
  // built from it.
  NumericDateTimeTexts texts;
  CellTextForms forms{texts, ','};
  OneWidthMeasure measure;
  SongTable table = test::tableOfRows(5);
  TableState state;
};

TEST_F(ExcelImportCommandTest, AnImportWithRowsShowsTheTableAtOnceWithTheSheetsHeaders) {
  // The mark and the state below are set to what the import has to undo, so a step left out would
  // show.
  table.mark(1);
  state.modified = false;
  state.openedFromListFile = true;
  state.updateReport = "report";

  const ImportOutcome outcome = import(workbookOf(2));

  EXPECT_EQ(outcome.rows, 2);
  EXPECT_TRUE(state.tableShown) << "the grid shows the imported rows before any refresh";
  ASSERT_EQ(table.rowCount(), 2);
  EXPECT_FALSE(table.isMarked(1));
  EXPECT_EQ(table.cell(kNumberColumn, 0), utf8ToCp1251("№"));
  EXPECT_EQ(table.cell(kTitleColumn, 0), "Sheet title");
  EXPECT_EQ(table.cell(kFileNameColumn, 2), "r2c1");
  EXPECT_TRUE(state.modified);
  EXPECT_FALSE(state.openedFromListFile);
  EXPECT_TRUE(state.updateReport.empty());
  EXPECT_FALSE(outcome.layout) << "fixed widths stay";
}

TEST_F(ExcelImportCommandTest, TheWidestTextModeLaysTheColumnsOutByTheImportedTexts) {
  const ImportOutcome outcome = import(workbookOf(2), ColumnWidthMode::WidestText);
  ASSERT_TRUE(outcome.layout);
  // The header counts as a text of its column: "Sheet title" is 11 bytes long, against 4 for
  // "r1c2".
  EXPECT_EQ(outcome.layout->widestTextLengths[kTitleColumn], static_cast<int>(std::string("Sheet title").size()));
}

TEST_F(ExcelImportCommandTest, AWorkbookThatCannotBeReadLeavesTableAndStateAsTheyWere) {
  const std::string damaged = folder.file("damaged.xlsx");
  // The file opens with the zip signature, but no archive follows it.
  test::writeBytes(damaged, std::string("PK\x03\x04", 4) + "cut short");
  state.modified = false;
  EXPECT_THROW(import(damaged), Failure);
  EXPECT_EQ(table.rowCount(), 5);
  EXPECT_FALSE(state.modified);
  EXPECT_FALSE(state.tableShown);
}

TEST(ExcelImportCommand, TheDecimalSeparatorIsTheLocalesWhenATableCellCanHoldIt) {
  EXPECT_EQ(importDecimalSeparator(","), ',');
  EXPECT_EQ(importDecimalSeparator("."), '.');
  EXPECT_EQ(importDecimalSeparator("٫"), '.');  // the Arabic one, two bytes of UTF-8
  // The result is a single char, so an empty separator falls back to the point, as the two-byte
  // one does.
  EXPECT_EQ(importDecimalSeparator(""), '.');
}

TEST(ExcelExportCommand, TheStampTakesTheClockAndTheRussianMonth) {
  const FixedClock clock(test::localTime(2026, 12, 19, 8, 5, 3));
  // Form 0 puts the month's name in cp1251; form 2 is numeric throughout, with two spaces before
  // the time.
  EXPECT_EQ(exportStampOfNow(0, clock), utf8ToCp1251("19.дек.2026"));
  EXPECT_EQ(exportStampOfNow(2, clock), "19.12.2026  08.05.03");
}

TEST(ExcelExportCommand, TheWorkbookGoesToTheDesktopAndIsRemovedWhenNothingOpensIt) {
  ProgramSettings settings;
  const SongTable table = test::tableOfRows(2);
  test::FakeDesktopLauncher launcher;
  const ExportInputs inputs{table, settings, {}, "", "", ""};
  exportToSpreadsheet(inputs, launcher, systemFileSystem());
  ASSERT_EQ(launcher.opened.size(), 1u);
  const NumericDateTimeTexts texts;
  EXPECT_EQ(importTable(readWorkbook(launcher.opened[0]), CellTextForms{texts}).rows.size(), 2u);
  // After a successful launch the export leaves its file in place, so the test has to remove it.
  std::filesystem::remove(launcher.opened[0]);

  // The second launch reports that no application opens the file; the path is still recorded,
  // which lets the test check that the file was deleted.
  launcher.results.push_back(LaunchResult::NoApplication);
  EXPECT_THROW(exportToSpreadsheet(inputs, launcher, systemFileSystem()), Failure);
  ASSERT_EQ(launcher.opened.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(launcher.opened[1]));

  exportToSpreadsheet({test::tableOfRows(0), settings, {}, "", "", ""}, launcher, systemFileSystem());
  EXPECT_EQ(launcher.opened.size(), 2u) << "nothing for a table without rows";
}

}  // namespace
}  // namespace melvorin
