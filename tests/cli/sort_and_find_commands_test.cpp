// melvorin-cli sort and find on list files.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/list_file.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::runCli;

// SetUp builds list_ anew for each test, and the commands write to out_, which does not exist
// until one of them creates it. That lets a test prove that a failed command wrote nothing.
class SortAndFindCommandsTest : public ::testing::Test {
 protected:
  // A list of (name, title, size), the second row marked.
  void SetUp() override {
    std::vector<SongRow> rows;
    // The values tell possible orders apart: as numbers the sizes run 20, 300, 1000, as text they
    // would run 1000, 20, 300. Two titles differ only in the case of their first letter.
    for (const auto& [name, title, size] :
         {std::array<const char*, 3>{"c.kar", "Песня", "300"}, std::array<const char*, 3>{"a.kar", "песня", "20"},
          std::array<const char*, 3>{"b.kar", "Другая", "1000"}}) {
      SongRow row;
      row.cells = {"", name, "/music/", utf8ToCp1251(title), "", "", "", size, "01.02.2003", "10:00:00"};
      rows.push_back(std::move(row));
    }
    SongTable table;
    table.fill(std::move(rows), FillMarks::None);
    // Rows are counted from 1, so this marks a.kar, and column 0 of that row then reads "V 2".
    table.mark(2);
    writeListFile(list_, table, systemFileSystem());
  }

  // Column 0 and column `column` of each row of a list file.
  std::vector<std::string> rowsOf(const fs::path& path, int column) {
    std::vector<std::string> rows;
    for (const SongRow& row : readListFile(path.string(), systemFileSystem()))
      rows.push_back(std::string(row.cells[0]) + "|" + cp1251ToUtf8(row.cells[static_cast<std::size_t>(column)]));
    return rows;
  }

  test::TempFolder folder_;
  const std::string list_ = folder_.file("songs.mlv");
  const fs::path out_ = folder_.path() / "out.mlv";
};

TEST_F(SortAndFindCommandsTest, SortWritesTheRowsInTheKeysOrderWithTheirMarks) {
  // The rows are numbered anew in the sorted order while the mark travels with its row: a.kar goes
  // from "V 2" to "V 1".
  const CliRun bySize = runCli({"sort", list_, "--by", "size", "-o", out_.string()});
  EXPECT_EQ(bySize.status, 0) << bySize.err;
  EXPECT_EQ(rowsOf(out_, 7), (std::vector<std::string>{"V 1|20", "2|300", "3|1000"}));

  EXPECT_EQ(runCli({"sort", list_, "--by", "title", "-o", out_.string()}).status, 0);
  EXPECT_EQ(rowsOf(out_, 3), (std::vector<std::string>{"1|Другая", "2|Песня", "V 3|песня"}));
  EXPECT_EQ(rowsOf(list_, 1), (std::vector<std::string>{"1|c.kar", "V 2|a.kar", "3|b.kar"}));  // untouched
}

TEST_F(SortAndFindCommandsTest, SortStoppedByASizeThatIsNoIntegerWritesNothing) {
  SongTable table;
  std::vector<SongRow> rows(2);
  // One size that is no integer is enough to stop the sort, though the other row holds a valid 1.
  rows[0].cells = {"", "a.kar", "/m/", "", "", "", "", "12 kB"};
  rows[1].cells = {"", "b.kar", "/m/", "", "", "", "", "1"};
  table.fill(std::move(rows), FillMarks::None);
  writeListFile(list_, table, systemFileSystem());
  const CliRun sorted = runCli({"sort", list_, "--by", "size", "-o", out_.string()});
  EXPECT_EQ(sorted.status, 1);
  EXPECT_EQ(sorted.err, "melvorin-cli: '12 kB' is not a valid integer value\n");
  // The output must not appear at all, not even empty, so a stopped sort leaves no half-made list
  // behind.
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(SortAndFindCommandsTest, FindMarksEveryMatchingRowAndPrintsTheCount) {
  // The upper-case search text finds both Песня and песня, so case is ignored for Cyrillic too.
  // The row that was marked already counts as well, which gives 2.
  const CliRun found = runCli({"find", list_, "ПЕСНЯ", "-o", out_.string()});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.err, "Было найдено и отмеченно 2 строк.\n");
  EXPECT_EQ(rowsOf(out_, 1), (std::vector<std::string>{"V 1|c.kar", "V 2|a.kar", "3|b.kar"}));

  // This starts again from list_, not from out_, so only a.kar carries a mark. With --case only
  // its title matches, its mark goes and no row is left marked; the message is worded as for
  // marking.
  const CliRun unmarked = runCli({"find", list_, "песня", "--case", "--unmark", "-o", out_.string()});
  EXPECT_EQ(unmarked.err, "Было найдено и отмеченно 1 строк.\n");
  EXPECT_EQ(rowsOf(out_, 1), (std::vector<std::string>{"1|c.kar", "2|a.kar", "3|b.kar"}));

  // The "?" that stands in the title for a character the list could not hold is no match for it.
  SongTable table;
  std::vector<SongRow> rows(1);
  rows[0].cells = {"", "a.kar", "/m/", "caf?"};
  table.fill(std::move(rows), FillMarks::None);
  writeListFile(list_, table, systemFileSystem());
  EXPECT_EQ(runCli({"find", list_, "café", "-o", out_.string()}).err, "Было найдено и отмеченно 0 строк.\n");
  // The shorter text finds the same row, which shows that the 0 above comes from the é and not
  // from a list that cannot be searched.
  EXPECT_EQ(runCli({"find", list_, "caf", "-o", out_.string()}).err, "Было найдено и отмеченно 1 строк.\n");
}

TEST_F(SortAndFindCommandsTest, BadArgumentsAndBadListsAreReported) {
  // In turn: no sort key, an unknown key, no output, no search text and an unknown option.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"sort", list_, "-o", out_.string()},
                                             {"sort", list_, "--by", "sizes", "-o", out_.string()},
                                             {"sort", list_, "--by", "name"},
                                             {"find", list_, "-o", out_.string()},
                                             {"find", list_, "x", "--all", "-o", out_.string()}}) {
    const CliRun bad = runCli(arguments);
    EXPECT_EQ(bad.status, 2) << arguments[2];
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  }
  test::writeBytes(folder_.path() / "bad.mlv", "not a list");
  // A file that is no list ends with status 1, whereas wrong arguments end with 2.
  EXPECT_EQ(runCli({"find", folder_.file("bad.mlv"), "x", "-o", out_.string()}).status, 1);
  EXPECT_EQ(runCli({"sort", folder_.file("bad.mlv"), "--by", "name", "-o", out_.string()}).status, 1);
  // Covers all the runs above: neither a usage error nor a bad list may create the output.
  EXPECT_FALSE(fs::exists(out_));

  const CliRun help = runCli({"--help"});
  // The two blanks after the name ask for a padded entry in the list of commands; the word
  // followed by a single blank would not do.
  EXPECT_NE(help.out.find("sort  "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("find  "), std::string::npos) << help.out;
  EXPECT_NE(runCli({"sort", "--help"}).out.find("--by"), std::string::npos);
  EXPECT_NE(runCli({"find", "--help"}).out.find("--unmark"), std::string::npos);
}

}  // namespace
}  // namespace melvorin::cli
