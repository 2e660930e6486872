/*
 * Pins down how a song table keeps its rows, marks and files in step, with headers in row 0 and
 * songs counted from row 1. Most tests fill a small table, change it, and read it back through the
 * cells, the marks or the file paths. Edits live in the shown cells until writeBack takes them to
 * the store. refreshFromStore then rebuilds the cells from that store and renumbers column 0, so
 * the order of the two calls matters. Later tests record the notices sent to an observer, and the
 * last one checks the cells of a single row.
 */
#include "model/song_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace melvorin {
namespace {

// The title differs from the name, so a mix-up of columns would show. The number cell stays empty
// for the fill to write.
SongRow songRow(const std::string& name, const std::string& folder = "/music/") {
  SongRow row;
  row.cells[kFileNameColumn] = name;
  row.cells[kFolderColumn] = folder;
  row.cells[kTitleColumn] = "title of " + name;
  return row;
}

// The first name becomes row 1. FillMarks::None makes the fill write plain numbers, so a new table
// has no marks.
SongTable tableOf(std::initializer_list<const char*> names) {
  std::vector<SongRow> rows;
  for (const char* name : names) rows.push_back(songRow(name));
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  return table;
}

TEST(SongTable, StartsWithHeadersAndNoRows) {
  SongTable table;
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.storedRowCount(), 0);
  // Header texts are Windows-1251 bytes, hence the escapes instead of plain UTF-8 literals.
  EXPECT_EQ(table.cell(0, 0), "\xB9");                               // "№"
  EXPECT_EQ(table.cell(1, 0), "\xC8\xEC\xFF \xF4\xE0\xE9\xEB\xE0");  // "Имя файла"
}

TEST(SongTable, MarksArePrefixesOfTheNumber) {
  SongTable table = tableOf({"a.kar", "b.kar", "c.kar", "d.kar", "e.kar", "f.kar", "g.kar"});
  table.mark(7);
  EXPECT_EQ(table.cell(0, 7), "V 7");
  // Marking a marked row must not add a second prefix.
  table.mark(7);
  EXPECT_EQ(table.cell(0, 7), "V 7");
  table.unmark(7);
  EXPECT_EQ(table.cell(0, 7), "7");
  EXPECT_FALSE(table.isMarked(7));
  // The mark is read from the text of the number cell, so writing that text changes the mark too.
  table.setCell(0, 3, "12V");  // a list file can bring any text; a V anywhere marks
  EXPECT_TRUE(table.isMarked(3));
}

TEST(SongTable, MarkAllAndInvert) {
  SongTable table = tableOf({"1", "2", "3", "4"});
  table.mark(1);
  table.mark(2);
  table.invertMarks();
  EXPECT_FALSE(table.isMarked(1));
  EXPECT_FALSE(table.isMarked(2));
  EXPECT_TRUE(table.isMarked(3));
  EXPECT_TRUE(table.isMarked(4));
  table.setAllMarks(true);
  for (int row = 1; row <= 4; ++row) EXPECT_TRUE(table.isMarked(row));
  table.setAllMarks(false);
  // Taking off all marks must leave the bare number, with no rest of the prefix.
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(table.cell(0, row), std::to_string(row));
}

TEST(SongTable, FillKeepsFilesAndListMarks) {
  std::vector<SongRow> rows = {songRow("a.kar"), songRow("b.kar")};
  // The vector counts from 0 and the table from 1, so rows[1] is table row 2.
  rows[1].cells[0] = "V 2";
  // A native path holds UTF-8 bytes while the cells hold Windows-1251. Where it is set it wins
  // over folder and name: row 1 gives this path and not /music/a.kar, while row 2 is joined from
  // its cells.
  rows[0].nativePath = "/music/\xD0\x96.kar";
  SongTable table;
  table.fill(rows, FillMarks::FromNumberText);
  EXPECT_EQ(table.storedRowCount(), 2);
  EXPECT_TRUE(table.isMarked(2));
  EXPECT_EQ(table.diskName(2), "b.kar");
  EXPECT_EQ(table.storedFolder(2), "/music/");
  EXPECT_EQ(table.filePath(1), "/music/\xD0\x96.kar");
  EXPECT_EQ(table.filePath(2), "/music/b.kar");

  // The same rows again, but now the listed "V 2" is ignored and the number is written afresh as
  // "2".
  table.fill(rows, FillMarks::None);
  EXPECT_FALSE(table.isMarked(2));
  EXPECT_EQ(table.cell(0, 2), "2");
}

TEST(SongTable, ABigFillNumbersEveryRowAndKeepsEveryFile) {
  // Enough rows to be taken in by several threads.
  constexpr int kRows = 50'000;
  // Name and folder both depend on the row number, so a row that lands in the wrong place shows in
  // its path: row 8 must give /m/1/8.kar.
  std::vector<SongRow> rows;
  for (int row = 1; row <= kRows; ++row)
    rows.push_back(songRow(std::to_string(row) + ".kar", "/m/" + std::to_string(row % 7) + "/"));
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  for (int row = 1; row <= kRows; ++row) {
    // ASSERT stops at the first wrong row instead of reporting thousands of them.
    ASSERT_EQ(table.cell(kNumberColumn, row), std::to_string(row));
    ASSERT_EQ(table.filePath(row), "/m/" + std::to_string(row % 7) + "/" + std::to_string(row) + ".kar");
  }

  // Filled again over the big table, from a list's numbers and marks; the refresh renumbers them.
  std::vector<SongRow> listed;
  for (int row = 1; row <= kRows; ++row) {
    listed.push_back(songRow("new" + std::to_string(row) + ".kar"));
    // Each listed number is five too high, so the refresh has to correct every row and still keep
    // the marks: row 3 comes in as "V 8" and must end as "V 3".
    listed.back().cells[kNumberColumn] = (row % 3 == 0 ? "V " : "") + std::to_string(row + 5);
  }
  table.fill(std::move(listed), FillMarks::FromNumberText);
  table.refreshFromStore();
  for (int row = 1; row <= kRows; ++row) {
    ASSERT_EQ(table.cell(kNumberColumn, row), (row % 3 == 0 ? "V " : "") + std::to_string(row));
    ASSERT_EQ(table.filePath(row), "/music/new" + std::to_string(row) + ".kar");
  }
}

TEST(SongTable, EditedNameSurvivesRefreshWhileDiskNameStays) {
  SongTable table = tableOf({"a.kar"});
  table.setCell(kFileNameColumn, 1, "new.kar");
  // The refresh reads the store, so the edited name has to be written back first.
  table.writeBack();
  table.refreshFromStore();
  EXPECT_EQ(table.cell(kFileNameColumn, 1), "new.kar");
  // The shown name and the name on disk are kept apart. Editing the cell renames nothing; the file
  // path follows once setDiskName is called.
  EXPECT_EQ(table.diskName(1), "a.kar");
  table.setDiskName(1, "new.kar");
  EXPECT_EQ(table.filePath(1), "/music/new.kar");
}

TEST(SongTable, RenamedNativePathKeepsItsFolder) {
  std::vector<SongRow> rows = {songRow("x.kar")};
  // The folder here differs from the folder cell, which says /music/, so the result shows which of
  // the two the new path is built from.
  rows[0].nativePath = "/m\xE2\x82\xAC/x.kar";
  SongTable table;
  table.fill(rows, FillMarks::None);
  // The new name is given in Windows-1251 and must be turned into UTF-8 before it joins the native
  // path: byte DF becomes D0 AF.
  table.setDiskName(1, "\xDF.kar");  // "Я.kar"
  EXPECT_EQ(table.filePath(1), "/m\xE2\x82\xAC/\xD0\xAF.kar");
}

TEST(SongTable, SortIndicatorsSurviveRefreshUntilTakenOff) {
  SongTable table = tableOf({"a.kar"});
  // A trailing "*" is the sort indicator. The refresh keeps it, but puts back the standard text of
  // a header that was changed in another way.
  table.setCell(1, 0, std::string(table.cell(1, 0)) + "*");
  table.setCell(2, 0, "changed");
  table.refreshFromStore();
  EXPECT_EQ(table.cell(1, 0), std::string(SongTable::standardHeadersCp1251()[1]) + "*");
  EXPECT_EQ(table.cell(2, 0), SongTable::standardHeadersCp1251()[2]);
  table.removeSortIndicators();
  EXPECT_EQ(table.cell(1, 0), SongTable::standardHeadersCp1251()[1]);
}

TEST(SongTable, InsertRowMovesRowsDownWithTheirMarks) {
  SongTable table = tableOf({"1", "2", "3", "4", "5"});
  // The mark belongs to song "4", which moves from row 4 to row 5 when a row is put in before row
  // 3.
  table.mark(4);
  table.insertRowBefore(3);
  EXPECT_EQ(table.rowCount(), 6);
  EXPECT_EQ(table.cell(kFileNameColumn, 3), "");
  EXPECT_FALSE(table.isMarked(3));
  EXPECT_EQ(table.cell(kFileNameColumn, 4), "3");
  EXPECT_TRUE(table.isMarked(5));
  EXPECT_EQ(table.cell(kFileNameColumn, 6), "5");
  // Without this the inserted row would be missing from the store and the refresh would drop it.
  table.writeBack();
  table.refreshFromStore();
  EXPECT_EQ(table.cell(0, 5), "V 5");
  EXPECT_EQ(table.cell(0, 6), "6");
}

TEST(SongTable, RefreshDropsRowsThatWereNotWrittenBack) {
  SongTable table = tableOf({"1", "2"});
  // The third row exists in the shown cells alone, as the store still has two.
  table.setRowCount(3);
  table.refreshFromStore();
  EXPECT_EQ(table.rowCount(), 2);
}

TEST(SongTable, ReorderMovesCellsMarksAndFilesButNotNumbers) {
  SongTable table = tableOf({"a", "b", "c"});
  table.mark(1);
  table.setDiskName(1, "a-on-disk");
  // Each entry names the old row that comes to that place: old row 3 goes first, then 1, then 2,
  // giving c, a, b. The mark and disk name of "a" move along to row 2, while the number there is
  // that of the new place, "V 2".
  table.reorder({3, 1, 2});
  EXPECT_EQ(table.cell(kFileNameColumn, 1), "c");
  EXPECT_EQ(table.cell(kFileNameColumn, 2), "a");
  EXPECT_EQ(table.cell(0, 2), "V 2");
  EXPECT_EQ(table.cell(0, 1), "1");
  EXPECT_EQ(table.diskName(2), "a-on-disk");
  // Row 1 is named twice and row 3 not at all, so the order is refused. The check after it shows
  // that the table kept its earlier order.
  EXPECT_THROW(table.reorder({1, 1, 2}), std::invalid_argument);
  EXPECT_EQ(table.cell(kFileNameColumn, 1), "c");
}

// Every change that leaves column 0 off its position's number is put right by the next refresh, also
// straight after a fill, whose numbers the refresh may trust.
TEST(SongTable, RefreshRenumbersAfterEveryChangeThatMovesOrWritesNumbers) {
  // A change made to a fresh table of three rows, and the number cells expected after writing back
  // and refreshing.
  struct Case {
    const char* name;
    std::function<void(SongTable&)> change;
    std::vector<std::string> numbers;
  };
  const std::vector<Case> cases{
      {"number cell typed over", [](SongTable& t) { t.setCell(kNumberColumn, 2, "77"); }, {"1", "2", "3"}},
      {"marked", [](SongTable& t) { t.mark(3); }, {"1", "2", "V 3"}},
      {"row inserted", [](SongTable& t) { t.insertRowBefore(1); }, {"1", "2", "3", "4"}},
      {"rows added", [](SongTable& t) { t.setRowCount(4); }, {"1", "2", "3", "4"}},
      {"row removed",
       [](SongTable& t) {
         // One flag per row, row 1 first. Rows 2 and 3 stay and are renumbered 1 and 2.
         t.removeRows({true, false, false});
       },
       {"1", "2"}},
      {"reordered",
       [](SongTable& t) {
         t.reorder({3, 1, 2});
       },
       {"1", "2", "3"}},
      {"rows appended", [](SongTable& t) { t.appendRows({songRow("d")}); }, {"1", "2", "3", "4"}},
      {"filled from a list's numbers",
       [](SongTable& t) {
         std::vector<SongRow> rows{songRow("x"), songRow("y")};
         // The mark in the list's text survives while its number does not: "V 5" in row 1 becomes
         // "V 1", and "9" in row 2 becomes "2".
         rows[0].cells[kNumberColumn] = "V 5";
         rows[1].cells[kNumberColumn] = "9";
         t.fill(std::move(rows), FillMarks::FromNumberText);
       },
       {"V 1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SongTable table = tableOf({"a", "b", "c"});
    c.change(table);
    // The cases that add rows need this, since the refresh would otherwise cut them back to three.
    table.writeBack();
    table.refreshFromStore();
    std::vector<std::string> numbers;
    for (int row = 1; row <= table.rowCount(); ++row) numbers.emplace_back(table.cell(kNumberColumn, row));
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST(SongTable, TheRowsMeasuredAtTheFillHoldUntilTheirCellsOrTheRowsChange) {
  // kept tells whether the measurement handed over with the fill must still be there after the
  // change.
  struct Case {
    const char* name;
    std::function<void(SongTable&)> change;
    bool kept;
  };
  const std::vector<Case> cases{
      {"nothing", [](SongTable&) {}, true},
      {"marked and renumbered",
       [](SongTable& t) {
         // Number cells may change freely here: neither the mark, the typed number nor the refresh
         // drops the measurement.
         t.mark(2);
         t.setCell(kNumberColumn, 1, "9");
         t.refreshFromStore();
       },
       true},
      {"a header written", [](SongTable& t) { t.setCell(kTitleColumn, 0, "a much longer header"); }, true},
      {"a cell written", [](SongTable& t) { t.setCell(kTitleColumn, 2, "x"); }, false},
      {"a row renewed", [](SongTable& t) { t.renewRow(1, songRow("z")); }, false},
      {"a row inserted", [](SongTable& t) { t.insertRowBefore(1); }, false},
      {"rows added", [](SongTable& t) { t.setRowCount(4); }, false},
      {"rows cut", [](SongTable& t) { t.setRowCount(2); }, false},
      {"a row removed",
       [](SongTable& t) {
         t.removeRows({false, true, false});
       },
       false},
      {"reordered",
       [](SongTable& t) {
         // No text changes here, yet the measurement is dropped. Of equally wide texts the upper
         // one gives the length, so the order of rows can matter.
         t.reorder({3, 1, 2});
       },
       false},
      {"rows appended", [](SongTable& t) { t.appendRows({songRow("d")}); }, false},
      {"filled again", [](SongTable& t) { t.fill({songRow("d")}, FillMarks::None); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SongTable table;
    MeasuredRows measured;
    measured.measureSerial = 7;
    // A made-up width, not measured from the cells, so finding 3 again shows that the given value
    // was kept.
    measured.widest.width[kTitleColumn] = 3;
    table.fill({songRow("a"), songRow("b"), songRow("c")}, FillMarks::None, RowFacts{{}, measured});
    c.change(table);
    // ASSERT, because the next check reads through the optional, which must not be empty then.
    ASSERT_EQ(table.measuredRows().has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(table.measuredRows()->widest.width[kTitleColumn], 3);
    }
  }
}

TEST(SongTable, ABigTableAFillReplacedIsKeptUntilLetGo) {
  SongTable table;
  // This fill replaces an empty table, so there is nothing big to hold on to.
  table.fill(std::vector<SongRow>(SongTable::kRowsPerThread), FillMarks::None);
  EXPECT_FALSE(table.holdsReplacedRows());
  table.fill(std::vector<SongRow>(SongTable::kRowsPerThread), FillMarks::None);
  EXPECT_TRUE(table.holdsReplacedRows());
  table.letGoOfReplacedRows();
  EXPECT_FALSE(table.holdsReplacedRows());
  table.fill({songRow("a")}, FillMarks::None);  // the replaced big rows are kept, a small table's would not be
  EXPECT_TRUE(table.holdsReplacedRows());
  // Now the replaced table has a single row. It is not kept, and the big rows held since the fill
  // before are gone as well.
  table.fill({songRow("b")}, FillMarks::None);
  EXPECT_FALSE(table.holdsReplacedRows());
  EXPECT_EQ(table.cell(kFileNameColumn, 1), "b");
}

// Writes each notice down as a short text.
class RecordingObserver final : public SongTableObserver {
 public:
  // In order of arrival, so the tests check the sequence as well as the content.
  std::vector<std::string> notices;

  void rowsAboutToBeReset() override { notices.emplace_back("about to reset"); }
  void rowsReset() override { notices.emplace_back("reset"); }
  // Both ends of each range are included: one cell in row 2, column 3 reads "cells 2-2 columns
  // 3-3".
  void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override {
    notices.push_back("cells " + std::to_string(firstRow) + "-" + std::to_string(lastRow) + " columns " +
                      std::to_string(firstColumn) + "-" + std::to_string(lastColumn));
  }
  void numbersChanged(int firstRow, int lastRow) override {
    notices.push_back("numbers " + std::to_string(firstRow) + "-" + std::to_string(lastRow));
  }
  void headersChanged() override { notices.emplace_back("headers"); }
};

TEST(SongTableObserver, EveryChangeIsToldOnceAndBatchesGatherTheirNotices) {
  using Notices = std::vector<std::string>;
  // A change made to a table of four rows, and the complete list of notices it must cause.
  struct Case {
    const char* change;
    std::function<void(SongTable&)> run;
    Notices expected;
  };
  const Case cases[] = {
      {"cell", [](SongTable& t) { t.setCell(kTitleColumn, 2, "x"); }, {"cells 2-2 columns 3-3"}},
      {"header", [](SongTable& t) { t.setCell(kTitleColumn, 0, "x"); }, {"headers"}},
      {"mark", [](SongTable& t) { t.mark(3); }, {"numbers 3-3"}},
      {"mark all", [](SongTable& t) { t.setAllMarks(true); }, {"numbers 1-4"}},
      {"invert", [](SongTable& t) { t.invertMarks(); }, {"numbers 1-4"}},
      {"fill", [](SongTable& t) { t.fill({SongRow{}}, FillMarks::None); }, {"about to reset", "reset"}},
      {"insert", [](SongTable& t) { t.insertRowBefore(1); }, {"about to reset", "reset"}},
      {"same row count", [](SongTable& t) { t.setRowCount(4); }, {}},
      {"refresh, every number in place", [](SongTable& t) { t.refreshFromStore(); }, {"headers"}},
      {"refresh after a number was typed over",
       [](SongTable& t) {
         // The typed number is told at once as row 2. The refresh can then no longer rely on the
         // numbers and tells all four rows.
         t.setCell(kNumberColumn, 2, "9");
         t.refreshFromStore();
       },
       {"numbers 2-2", "numbers 1-4", "headers"}},
      {"refresh after added rows",
       [](SongTable& t) {
         // The added rows are not written back, so the refresh returns to the four stored rows.
         // That makes a second reset.
         t.setRowCount(6);
         t.refreshFromStore();
       },
       {"about to reset", "reset", "about to reset", "reset", "headers"}},
      {"sort indicators off", [](SongTable& t) { t.removeSortIndicators(); }, {}},
      {"reorder",
       [](SongTable& t) {
         // Cells and numbers are told separately, so the moved texts cover columns 1 to 9 and
         // column 0 gets its own notice.
         t.reorder({4, 3, 2, 1});
       },
       {"cells 1-4 columns 1-9", "numbers 1-4"}},
      {"batch of cells",
       [](SongTable& t) {
         // The notices wait until the batch goes out of scope at the end of the lambda. Cell
         // changes are joined into one rectangle that spans both columns written, so it also
         // covers cells that did not change. The mark stays a separate notice.
         const SongTable::ChangeBatch batch(t);
         for (int row = 1; row <= 4; ++row) t.setCell(kSizeColumn, row, "1");
         t.setCell(kFolderColumn, 2, "/");
         t.mark(1);
       },
       {"cells 1-4 columns 2-7", "numbers 1-1"}},
      {"batch with new rows",
       [](SongTable& t) {
         // Batches nest, and the notices are gathered into one set. The reset covers the cell
         // written before it and both inserted rows, but not the header, which is still told on
         // its own.
         const SongTable::ChangeBatch outer(t);
         t.setCell(kSizeColumn, 1, "1");
         const SongTable::ChangeBatch inner(t);
         t.insertRowBefore(1);
         t.insertRowBefore(1);
         t.setCell(kNumberColumn, 0, "#");
       },
       {"about to reset", "reset", "headers"}},
  };
  for (const Case& c : cases) {
    SongTable table = tableOf({"a", "b", "c", "d"});
    RecordingObserver observer;
    // Attached after the fill, so the notices of building the table are not recorded.
    table.setObserver(&observer);
    c.run(table);
    EXPECT_EQ(observer.notices, c.expected) << c.change;
  }
}

TEST(SongTableObserver, AFailedChangeStillEndsTheReset) {
  SongTable table = tableOf({"a"});
  RecordingObserver observer;
  table.setObserver(&observer);
  // The table has two rows when row 7 is written, so setCell throws. Unwinding destroys the batch,
  // which must still send "reset", or the observer would be left waiting after "about to reset".
  EXPECT_THROW(
      {
        const SongTable::ChangeBatch batch(table);
        table.setRowCount(2);
        table.setCell(kTitleColumn, 7, "no such row");
      },
      std::out_of_range);
  EXPECT_EQ(observer.notices, (std::vector<std::string>{"about to reset", "reset"}));
}

}  // namespace
}  // namespace melvorin

namespace melvorin {
namespace {

TEST(RowCells, SettingOneCellKeepsTheOthers) {
  // Columns without a text here start empty.
  RowCells cells{"0", "one", "", "three"};
  cells.set(1, "a much longer first text");
  cells.set(3, "");
  // The source is a view into the row being changed, so set must not spoil it while making room.
  // Column 2 must also keep its copy when column 1 is later shortened to "1".
  cells.set(2, std::as_const(cells)[1]);  // a text of the same row
  cells[9] = "nine";
  cells.set(1, "1");
  const std::array<std::string_view, kColumnCount> expected = {
      "0", "1", "a much longer first text", "", "", "", "", "", "", "nine"};
  for (std::size_t column = 0; column < kColumnCount; ++column)
    EXPECT_EQ(std::as_const(cells)[column], expected[column]) << column;
  // Built in one go, the same texts must compare equal to the row reached by many edits.
  EXPECT_EQ(cells, RowCells(expected));
  // Columns run from 0 to 9, so 10 is the first one out of range.
  EXPECT_THROW(cells.set(10, "x"), std::out_of_range);
}

}  // namespace
}  // namespace melvorin
