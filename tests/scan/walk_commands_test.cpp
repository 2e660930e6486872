// The commands that walk a folder into the table: the new scan and the list update.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/fake_user_dialogs.h"
#include "platform/cp1251.h"
#include "scan/catalogue_update.h"
#include "scan/new_scan_command.h"
#include "scan/scan_messages.h"
#include "scan/update_list_command.h"
#include "support/delegating_file_system.h"
#include "support/numbered_songs.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

// Test paths are written in UTF-8, while the settings hold folder paths in Windows-1251; this
// turns one into the other.
std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

// The real disk, with the head of one file name failing to read.
class FailingHeads final : public test::DelegatingFileSystem {
 public:
  std::string failing;
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    // The comparison is by text, so just the chosen name fails, in whatever folder it lies; other
    // names go on to the real reader.
    if (name != failing) return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
    FileHead head;
    head.error = EIO;
    return head;
  }
};

using test::tableOf;

// Counts the calls a command makes to its progress view, so that a test can tell a run that walked
// from one that ended earlier: shown stays 0 when no walk was started.
class RecordingProgress final : public ScanProgressView {
 public:
  int prepared = 0, shown = 0, finished = 0, readErrors = 0;
  void prepareProgress() override { ++prepared; }
  void showProgress() override { ++shown; }
  void stepProgress() override {}
  // Runs the walk at once on the calling thread, so its result is complete when the command
  // returns. Without this call no folder would be walked.
  void runWalk(const std::function<void()>& walk) override { walk(); }
  void finishProgress() override { ++finished; }
  void showReadError() override { ++readErrors; }
};

// The context refers to the fixture's own members: a command's effects are read back from f, and f
// has to outlive the context. The table starts with two rows, which lets a test tell a table left
// alone from one that was replaced.
struct ScanFixture {
  SongTable table = tableOf(2);
  TableState state;
  ProgramSettings settings;
  FakeUserDialogs dialogs;
  NumericDateTimeTexts texts;
  RecordingProgress progress;
  FailingHeads files;
  NewScanContext context() { return {table, state, settings, dialogs, texts, files, progress}; }
};

// The table counts as modified from the start, so these two settings are enough to bring up the
// question. It comes before the folder chooser opens, hence no recorded start folder.
TEST(NewScanCommand, AsksFirstOnlyForAShownModifiedTableAfterAScan) {
  ScanFixture f;
  f.state.tableShown = true;
  f.state.scanCounter = 1;
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::AskToSaveFirst);
  EXPECT_TRUE(f.dialogs.folderStarts.empty());
  // Clearing this one condition lets the same command through. No folder answer is queued, so the
  // choice is cancelled, and the state is still marked modified afterwards.
  f.state.modified = false;
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::Finished);
  EXPECT_TRUE(f.state.modified);
}

TEST(NewScanCommand, CancelledChoiceKeepsRowsClearsMarksAndCounts) {
  ScanFixture f;
  f.table.mark(1);
  f.state.openedFromListFile = true;
  f.state.knownListPath = "/x.mlv";
  f.state.renameReport = true;
  // Stored in Windows-1251, yet the chooser below receives it as UTF-8: the command converts it on
  // the way.
  f.settings.lastScanFolder = cp("/музыка/");
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::Finished);
  EXPECT_EQ(f.dialogs.folderStarts.at(0), "/музыка/");
  EXPECT_EQ(f.table.rowCount(), 2);
  EXPECT_FALSE(f.table.isMarked(1));
  // A cancelled run counts as a scan too, so a later command may ask to save first.
  EXPECT_EQ(f.state.scanCounter, 1);
  EXPECT_FALSE(f.state.renameReport);
  EXPECT_FALSE(f.state.openedFromListFile);
  EXPECT_EQ(f.state.knownListPath, "/x.mlv");
  // Preparing and finishing come as a pair even without a walk; only the showing in between is
  // left out.
  EXPECT_EQ(f.progress.prepared, 1);
  EXPECT_EQ(f.progress.shown, 0);
  EXPECT_EQ(f.progress.finished, 1);
}

// Of the three files two become rows: "Song.Kar" holds neither "kar" nor "KAR". The file of the
// subfolder comes after those of the chosen folder.
TEST(NewScanCommand, ScansChosenFolderIntoTable) {
  test::TempFolder folder;
  test::writeBytes(folder.path() / "Song.kar", "MThd");
  test::writeBytes(folder.path() / "Song.Kar", "MThd");
  test::writeBytes(folder.path() / "A" / "a.kar", "MThd");
  ScanFixture f;
  f.state.knownListPath = "/x.mlv";
  f.dialogs.folderAnswers.push_back(folder.path().string());
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::Finished);
  ASSERT_EQ(f.table.rowCount(), 2);
  EXPECT_EQ(f.table.cell(kFileNameColumn, 1), "Song.kar");
  EXPECT_EQ(f.table.cell(kFileNameColumn, 2), "a.kar");
  EXPECT_EQ(f.table.storedRowCount(), 2);
  EXPECT_EQ(f.settings.lastScanFolder, folder.path().string());
  // A scan that really walked forgets the list file, unlike the cancelled choice above, which
  // keeps its path.
  EXPECT_TRUE(f.state.knownListPath.empty());
  EXPECT_EQ(f.progress.shown, 1);

  // A folder without karaoke files empties the table.
  test::TempFolder empty;
  // The first scan marked the table modified; clearing that keeps the question about saving out of
  // the second run.
  f.state.modified = false;
  f.dialogs.folderAnswers.push_back(empty.path().string());
  runNewScan(f.context());
  EXPECT_EQ(f.table.rowCount(), 0);
  EXPECT_EQ(f.table.storedRowCount(), 0);
}

TEST(NewScanCommand, GivenFolderIsScannedWithoutTheChooser) {
  test::TempFolder folder;
  test::writeBytes(folder.path() / "a.kar", "MThd");
  ScanFixture f;
  NewScanContext context = f.context();
  // A folder set in the context takes the place of the chooser, and is remembered as the last scan
  // folder just like a chosen one.
  context.folder = folder.path().string();
  EXPECT_EQ(runNewScan(context), NewScanOutcome::Finished);
  EXPECT_TRUE(f.dialogs.folderStarts.empty());
  EXPECT_EQ(f.table.rowCount(), 1);
  EXPECT_EQ(f.settings.lastScanFolder, folder.path().string());
}

// Treated like a cancelled choice as far as the rows go: the old two stay, where an empty but
// existing folder would have cleared them.
TEST(NewScanCommand, ChosenPathThatIsNoFolderWalksNothing) {
  ScanFixture f;
  f.dialogs.folderAnswers.push_back("/no/such/folder");
  runNewScan(f.context());
  EXPECT_EQ(f.table.rowCount(), 2);
  EXPECT_EQ(f.progress.shown, 0);
}

TEST(NewScanCommand, AFileThatCannotBeReadStopsTheWalkAndShowsTheErrorLabel) {
  test::TempFolder folder;
  for (const char* name : {"a.kar", "b.kar", "c.kar"}) test::writeBytes(folder.path() / name, "MThd");
  ScanFixture f;
  f.files.failing = "b.kar";
  f.dialogs.folderAnswers.push_back(folder.path().string());
  runNewScan(f.context());
  // The two rows of the fixture are gone: a new scan takes over even a partial result, here a.kar
  // alone.
  EXPECT_EQ(f.table.rowCount(), 1) << "the rows before the file that stopped the walk";
  EXPECT_EQ(f.progress.readErrors, 1);
  EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST(NewScanCommand, TooManyFoldersIsToldInAMessage) {
  ScanFixture f;
  showWalkStop(f.context(), WalkStop{WalkStop::Reason::TooManyFolders, {}, 0});
  // This reason is silent: the single message expected below belongs to the call before it.
  showWalkStop(f.context(), WalkStop{WalkStop::Reason::DotDotLimit, {}, 0});
  EXPECT_EQ(f.dialogs.messages, std::vector<std::string>{tooManyFoldersMessage()});
  EXPECT_EQ(f.progress.readErrors, 0);
}

// Starts each test from a table filled by a real scan of two files, then makes it look like an
// opened, unmodified list with one edited title.
class ListUpdateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.kar", "b.kar"}) test::writeBytes(folder.path() / name, "MThd");
    // A queued answer serves one choice. The scan here uses it up, so a test that wants a folder
    // chosen has to queue its own.
    f.dialogs.folderAnswers.push_back(folder.path().string());
    runNewScan(f.context());
    ASSERT_EQ(f.table.rowCount(), 2);
    f.table.setCell(kTitleColumn, 1, "Edited");
    f.state.modified = false;
    f.state.knownListPath = "/list.mlv";
    f.state.openedFromListFile = true;
  }

  test::TempFolder folder;
  ScanFixture f;
};

// One file stays, one goes and one comes. The edit in the row of a.kar has to survive although the
// file is read again from disk.
TEST_F(ListUpdateCommandTest, BringsTheRowsUpToDateKeepsTheEditsAndReportsInTheState) {
  std::filesystem::remove(folder.path() / "b.kar");
  test::writeBytes(folder.path() / "c.kar", "MThd");
  f.dialogs.folderAnswers.push_back(folder.path().string());

  runListUpdate(f.context());

  ASSERT_EQ(f.table.rowCount(), 2);
  EXPECT_EQ(f.table.cell(kFileNameColumn, 1), "a.kar");
  EXPECT_EQ(f.table.cell(kTitleColumn, 1), "Edited");
  EXPECT_EQ(f.table.cell(kFileNameColumn, 2), "c.kar");
  EXPECT_TRUE(f.state.modified);
  EXPECT_EQ(f.state.updateReport, updateReport({1, 0, 1, 1}));
  EXPECT_EQ(f.state.knownListPath, "/list.mlv") << "the list stays the list it was";
  EXPECT_TRUE(f.state.openedFromListFile);
  EXPECT_EQ(f.dialogs.folderStarts.back(), folder.path().string());
}

// Unlike a new scan, the update drops a partial result: a walk that stopped early cannot tell a
// removed file from one it did not reach.
TEST_F(ListUpdateCommandTest, AWalkThatStopsLeavesTableAndStateAsTheyWere) {
  test::writeBytes(folder.path() / "c.kar", "MThd");
  f.files.failing = "c.kar";
  f.dialogs.folderAnswers.push_back(folder.path().string());

  runListUpdate(f.context());

  EXPECT_EQ(f.table.rowCount(), 2);
  EXPECT_EQ(f.progress.readErrors, 1);
  EXPECT_FALSE(f.state.modified);
  EXPECT_TRUE(f.state.updateReport.empty());
}

TEST_F(ListUpdateCommandTest, ACancelledChoiceChangesNothing) {
  // The scan in SetUp has already shown the progress, so the count is compared with its value
  // before the update, not with zero.
  const int shownBefore = f.progress.shown;
  runListUpdate(f.context());
  EXPECT_EQ(f.table.rowCount(), 2);
  EXPECT_FALSE(f.state.modified);
  EXPECT_EQ(f.progress.shown, shownBefore);
}

}  // namespace
}  // namespace melvorin
