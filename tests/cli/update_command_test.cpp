// melvorin-cli update on a list scanned from a real tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/list_file.h"
#include "support/cli_run.h"
#include "support/generated_tree.h"
#include "support/temp_folder.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::runCli;

// Prepares a list and a tree that no longer agree: b.kar is in the list but gone from the disk,
// and sub/new.kar is on the disk but not in the list. The updates write to out_, so list_ stays as
// the input.
class UpdateCommandTest : public ::testing::Test {
 protected:
  // A list of songs/a.kar, songs/b.kar and songs/sub/c.kar, the title of a.kar edited.
  void SetUp() override {
    for (const char* name : {"a.kar", "b.kar", "sub/c.kar"}) test::writeBytes(songs_ / name, test::karaokeHead(1));
    ASSERT_EQ(runCli({"scan", songs_.string(), "-o", list_}).status, 0);
    SongTable table;
    table.fill(readListFile(list_, systemFileSystem()), FillMarks::FromNumberText);
    // A hand-made edit, which a rescan of the unchanged a.kar must not overwrite.
    table.setCell(kTitleColumn, 1, "Edited");
    writeListFile(list_, table, systemFileSystem());
    // The tree changes after the list is written; done earlier, the scan would already have seen
    // it and the update would find no difference.
    fs::remove(songs_ / "b.kar");
    test::writeBytes(songs_ / "sub" / "new.kar", test::karaokeHead(2));
  }

  // Column 0 and column `column` of each row of the written list.
  std::vector<std::string> rowsOf(int column) {
    // Joins the two cells with a bar, as in "1|a.kar". Column 0 also carries the mark, so a marked
    // row reads "V 2|b.kar".
    std::vector<std::string> rows;
    for (const SongRow& row : readListFile(out_, systemFileSystem()))
      rows.push_back(std::string(row.cells[0]) + "|" + cp1251ToUtf8(row.cells[static_cast<std::size_t>(column)]));
    return rows;
  }

  test::TempFolder folder_;
  const fs::path songs_ = folder_.path() / "songs";
  const std::string list_ = folder_.file("songs.mlv");
  const std::string out_ = folder_.file("out.mlv");
};

TEST_F(UpdateCommandTest, UpdatesTheRowsOfTheFolderTheyHaveInCommonAndPrintsTheReport) {
  // No folder is given, so the tool takes the one the rows share, songs. Kept are a.kar and c.kar,
  // added is new.kar, removed is b.kar.
  const CliRun updated = runCli({"update", list_, "-o", out_});
  EXPECT_EQ(updated.status, 0) << updated.err;
  EXPECT_EQ(updated.err, "Обновлено: оставлено 2, обновлено 0, добавлено 1, удалено 1.\n");
  EXPECT_EQ(rowsOf(1), (std::vector<std::string>{"1|a.kar", "2|c.kar", "3|new.kar"}));
  EXPECT_EQ(rowsOf(3)[0], "1|Edited");
}

TEST_F(UpdateCommandTest, KeepMissingKeepsTheRowOfTheGoneFileMarked) {
  const CliRun updated = runCli({"update", list_, songs_.string(), "-o", out_, "--keep-missing"});
  EXPECT_EQ(updated.status, 0) << updated.err;
  // The row of b.kar now counts as kept, which turns 2 kept and 1 removed into 3 and 0.
  EXPECT_EQ(updated.err, "Обновлено: оставлено 3, обновлено 0, добавлено 1, удалено 0.\n");
  EXPECT_EQ(rowsOf(1), (std::vector<std::string>{"1|a.kar", "V 2|b.kar", "3|c.kar", "4|new.kar"}));
}

TEST_F(UpdateCommandTest, AFolderOutsideTheRowsLeavesThemAndAddsItsFiles) {
  const CliRun updated = runCli({"update", list_, (songs_ / "sub").string(), "-o", out_});
  EXPECT_EQ(updated.status, 0) << updated.err;
  // Inside sub, c.kar is kept and new.kar added; a.kar and b.kar are the 2 outside.
  EXPECT_EQ(updated.err, "Обновлено: оставлено 1, обновлено 0, добавлено 1, удалено 0, вне папки: 2.\n");
  // b.kar stays without a mark although its file is gone, because it lies outside the folder being
  // updated.
  EXPECT_EQ(rowsOf(1), (std::vector<std::string>{"1|a.kar", "2|b.kar", "3|c.kar", "4|new.kar"}));
}

TEST_F(UpdateCommandTest, AWalkStoppedByAFileThatCannotBeReadWritesNothing) {
  fs::create_symlink(test::kUnreadableFile, songs_ / "zz.kar");
  const CliRun updated = runCli({"update", list_, "-o", out_});
  EXPECT_EQ(updated.status, 1);
  EXPECT_NE(updated.err.find("ничего не записано"), std::string::npos) << updated.err;
  // A failed walk must not leave a partial list behind.
  EXPECT_FALSE(fs::exists(out_));
}

}  // namespace
}  // namespace melvorin::cli
