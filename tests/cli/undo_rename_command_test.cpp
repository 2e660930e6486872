/*
 * Makes two rename batches through the table and the rename pass, then checks that undo-rename
 * lists them and takes them back one batch per run. The journal file is the link between the two
 * halves: the pass records into it and each run of the tool is given its path. The steps build on
 * one another, since the second undo needs the b.kar that the first one brings back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "file_ops/rename_journal.h"
#include "file_ops/rename_pass.h"
#include "platform/cp1251.h"
#include "store/store_test_support.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;

// Two batches made by the program (a.kar to b.kar, then c.kar to d.kar and b.kar to e.kar), taken back by
// separate runs of the tool.
TEST(UndoRenameCommand, ListsAndTakesBackTheBatchesNewestFirstOneRunEach) {
  test::TempFolder folder;
  const fs::path songs = folder.path() / "songs";
  // Each file holds its own original name, so its content still tells which file it is after
  // several renames.
  for (const char* name : {"a.kar", "c.kar"}) test::writeBytes(songs / name, name);
  const std::string journalPath = (folder.path() / "journal").string();
  test::FakeClock clock;
  RenameJournal journal(journalPath, systemFileSystem(), clock);
  test::RecordingSink sink;
  SongTable table;
  TableState state;
  table.fill({SongRow{RowCells{"", "a.kar", songs.string() + "/"}, (songs / "a.kar").string()},
              SongRow{RowCells{"", "c.kar", songs.string() + "/"}, (songs / "c.kar").string()}},
             FillMarks::None);
  const RenameContext context{table, state, systemFileSystem(), sink, true, {}, &journal};
  // Rows count from 1 here: row 1 is a.kar and row 2 is c.kar.
  table.setCell(kFileNameColumn, 1, "b.kar");
  runRenamePass(context);
  table.setCell(kFileNameColumn, 1, "e.kar");
  table.setCell(kFileNameColumn, 2, "d.kar");
  runRenamePass(context);

  // The journal object is still alive at this point, so the batches must have reached the file by
  // the time runRenamePass returns.
  const test::CliRun list = test::runCli({"undo-rename", "--list", "--journal", journalPath});
  EXPECT_EQ(list.status, kExitOk) << list.err;
  const std::string folderText = songs.string() + "/";
  // The match starts at the 2 that ends the newer batch's heading, its number of renames, and ends
  // at the 2 that opens the entry of the older batch.
  EXPECT_NE(list.out.find("\t2\n\t" + folderText + "b.kar\t" + folderText + "e.kar\n\t" + folderText + "c.kar\t" +
                          folderText + "d.kar\n2\t"),
            std::string::npos)
      << list.out;
  EXPECT_TRUE(fs::exists(songs / "e.kar")) << "--list changes nothing";

  fs::rename(songs / "d.kar", folder.path() / "d.kar");  // the user moved one file
  const test::CliRun first = test::runCli({"undo-rename", "--journal", journalPath});
  // One missing file fails the run but does not stop the batch: e.kar is b.kar again, and the
  // error names d.kar.
  EXPECT_EQ(first.status, kExitFailure);
  EXPECT_TRUE(fs::exists(songs / "b.kar"));
  EXPECT_NE(first.err.find((songs / "d.kar").string()), std::string::npos) << first.err;

  const test::CliRun second = test::runCli({"undo-rename", "--journal", journalPath});
  EXPECT_EQ(second.status, kExitOk) << second.err;
  EXPECT_EQ(second.err, "Отмена переименования: возвращено прежнее имя 1 файла(ов)\n");
  EXPECT_EQ(test::readBytes(songs / "a.kar"), "a.kar");

  // The partly failed batch counts as taken back, so after two runs nothing is left to undo.
  const test::CliRun third = test::runCli({"undo-rename", "--journal", journalPath});
  EXPECT_EQ(third.status, kExitFailure);
  EXPECT_EQ(third.err, "melvorin-cli: Нет переименований, которые можно отменить.\n");
}

}  // namespace
}  // namespace melvorin::cli
