/*
 * Runs the duplicates command through runCli and checks its exit status, both output streams and
 * the files it copies. The fixture puts three small songs and a list naming them into a temporary
 * folder; the tests pass that list, or one of their own, to the command. Expectations that depend
 * on what matches tick all six columns or give a seed, because an unticked column compares random
 * numbers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "cli/cli.h"
#include "model/song_table.h"
#include "platform/file_system.h"
#include "store/list_file.h"
#include "support/cli_run.h"
#include "support/fifo_watchdog.h"
#include "support/temp_folder.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::runCli;

// Three songs on disk in a list: a.kar and b.kar share their title (in another case), c.kar shares
// nothing with them.
class DuplicatesCommandTest : public ::testing::Test {
 protected:
  DuplicatesCommandTest() {
    const fs::path songs = root_ / "songs";
    std::vector<SongRow> rows;
    for (const auto& [name, title, n] :
         {std::tuple{"a1.kar", "Help", "1"}, {"b2.kar", "help", "2"}, {"c3.kar", "Other", "3"}}) {
      // The content of each file is its own name, so a copy shows which song it came from.
      test::writeBytes(songs / name, name);
      // Song 1 gets wx1x, cx1x, mx1x and size 100. No value lies inside another row's value of the
      // same column, so the title is the only possible match.
      const std::string x = std::string("x") + n + "x";
      SongRow row;
      row.cells = RowCells({n, name, songs.string() + "/", title, "w" + x, "c" + x, "m" + x, std::string(n) + "00"});
      rows.push_back(std::move(row));
    }
    SongTable table;
    table.fill(std::move(rows), FillMarks::None);
    writeListFile(list_, table, systemFileSystem());
  }

  // folder_ comes first because the initialisers of root_ and list_ depend on it, and members are
  // initialised in the order of declaration.
  test::TempFolder folder_;
  const fs::path& root_ = folder_.path();
  const std::string list_ = (root_ / "songs.mlv").string();
};

TEST_F(DuplicatesCommandTest, PrintsScoresOrTheDifferentFiles) {
  const std::string all = "name,title,words,composer,maker,size";
  const CliRun scores = runCli({"duplicates", list_, "--columns", all, "--scores"});
  EXPECT_EQ(scores.status, kExitOk) << scores.err;
  EXPECT_EQ(scores.out, "2\n2\n0\n");
  // With case respected, Help and help differ, so the one match is gone and the first two scores
  // drop from 2 to 0.
  EXPECT_EQ(runCli({"duplicates", list_, "--columns", all, "--scores", "--case"}).out, "0\n0\n0\n");

  const CliRun different = runCli({"duplicates", list_, "--columns", all, "--level", "100"});
  EXPECT_EQ(different.out, (root_ / "songs" / "c3.kar").string() + "\n");
  // The columns are left at their default here, yet level 0 lets all three files through whatever
  // the random numbers are.
  const std::string everyFile = runCli({"duplicates", list_, "--level", "0"}).out;
  EXPECT_EQ(std::count(everyFile.begin(), everyFile.end(), '\n'), 3) << everyFile;

  // The unticked maker column compares random numbers: the same seed gives the same scores.
  const CliRun seeded = runCli({"duplicates", list_, "--seed", "5", "--scores"});
  EXPECT_EQ(seeded.status, kExitOk);
  EXPECT_EQ(runCli({"duplicates", list_, "--seed", "5", "--scores"}).out, seeded.out);
}

TEST_F(DuplicatesCommandTest, CopiesTheDifferentFilesAndReportsTheOnesNotCopied) {
  const fs::path out = root_ / "different";
  // Every column ticked: unticked ones compare random numbers, which may contain one another.
  const std::vector<std::string> copy = {"duplicates", list_, "--columns", "name,title,words,composer,maker,size",
                                         "--level",    "100", "--copy-to", out.string()};
  const CliRun first = runCli(copy);
  EXPECT_EQ(first.status, kExitOk) << first.err;
  EXPECT_EQ(test::readBytes(out / "c3.kar"), "c3.kar");
  EXPECT_FALSE(fs::exists(out / "a1.kar"));

  // The second run finds c3.kar in place: an existing file is not overwritten but reported with
  // the system's reason, and the status turns to failure.
  const CliRun again = runCli(copy);
  EXPECT_EQ(again.status, kExitFailure);
  const std::string notCopied =
      (root_ / "songs" / "c3.kar").string() + ": " + (out / "c3.kar").string() + ": File exists\n";
  EXPECT_EQ(again.err, "Не скопировано файлов: 1\n" + notCopied)
      << "each file not copied on a line of its own, with its reason";
  const CliRun quiet = runCli({"duplicates", list_, "--columns", "name,title,words,composer,maker,size", "--level",
                               "100", "--copy-to", out.string(), "--quiet"});
  EXPECT_EQ(quiet.err, notCopied) << "the count is a report, the files are errors";

  // Here the parent of the target folder is absent too. That is one error for the whole run, not
  // one for each song, hence the single line.
  const CliRun noParent = runCli({"duplicates", list_, "--copy-to", (root_ / "none" / "new").string()});
  EXPECT_EQ(noParent.status, kExitFailure);
  EXPECT_EQ(std::count(noParent.err.begin(), noParent.err.end(), '\n'), 1) << noParent.err;
}

TEST_F(DuplicatesCommandTest, AFifoNamedLikeASongFailsItsCopyWithoutWaiting) {
  const std::string fifo = (root_ / "songs" / "fifo.kar").string();
  // Must succeed: with no such file the copy would fail as well, and the test would pass without a
  // FIFO.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  SongRow row;
  row.cells = RowCells({"1", "fifo.kar", (root_ / "songs").string() + "/", "Unique", "", "", "", "0"});
  SongTable table;
  table.fill({row}, FillMarks::None);
  const std::string list = (root_ / "fifo.mlv").string();
  writeListFile(list, table, systemFileSystem());
  CliRun run;
  {
    // Opening a FIFO for reading normally blocks until a writer appears, so a copy that simply
    // opened its source would hang. The block limits the watchdog to this one run.
    const test::FifoWatchdog watchdog({fifo}, std::chrono::seconds(5));
    run = runCli({"duplicates", list, "--level", "100", "--copy-to", (root_ / "out").string()});
    EXPECT_FALSE(watchdog.fired()) << "the copy waited for the FIFO";
  }
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_NE(run.err.find("Не скопировано файлов: 1"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(root_ / "out" / "fifo.kar"));
}

TEST_F(DuplicatesCommandTest, BadArgumentsAndHelp) {
  // No list, a level above 100, an unknown column beside a known one, and a seed that is no
  // number.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"duplicates"},
                                                    {"duplicates", list_, "--level", "101"},
                                                    {"duplicates", list_, "--columns", "name,folder"},
                                                    {"duplicates", list_, "--seed", "x"}}) {
    const CliRun bad = runCli(arguments);
    EXPECT_EQ(bad.status, kExitUsage) << bad.err;
  }
  const CliRun help = runCli({"duplicates", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  for (const char* option : {"--columns", "--level", "--case", "--keep-quotes", "--seed", "--scores", "--copy-to"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace melvorin::cli
