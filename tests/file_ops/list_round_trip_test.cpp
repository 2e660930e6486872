// Every operation that reaches a row's file, on a table read back from a list file: names kept in
// Windows-1251 bytes on disk (collections copied from Windows) are found, and a FIFO named like a song
// never holds an operation up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "file_ops/copy_row_files.h"
#include "file_ops/header_rewrite.h"
#include "file_ops/rename_pass.h"
#include "model/disk_path.h"
#include "model/table_state.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/list_file.h"
#include "store/store_test_support.h"
#include "support/delegating_file_system.h"
#include "support/fake_desktop_launcher.h"
#include "support/fifo_watchdog.h"
#include "support/temp_folder.h"
#include "table_ops/playback.h"

namespace melvorin::test {
namespace {

namespace fs = std::filesystem;

// "Песня.kar" and "Новая.kar" in Windows-1251 bytes, as Windows wrote them.
const std::string kSongName = "\xCF\xE5\xF1\xED\xFF.kar";
const std::string kNewName = "\xCD\xEE\xE2\xE0\xFF.kar";
// Opening a FIFO for reading blocks until a writer comes, so the calls that could meet one run
// under a watchdog with this limit.
constexpr auto kTimeLimit = std::chrono::seconds(5);

// Row 1 is a song with a Windows-1251 name and row 2 a FIFO. The table is filled from what
// readListFile returns, not from the scanned rows, so the tests work with just what a list file
// keeps.
class ListRoundTripTest : public ::testing::Test {
 protected:
  ListRoundTripTest() {
    writeBytes(songs_ + kSongName, "song");
    // mkfifo creates no folders, so the songs folder must exist by now. EXPECT is used because
    // GoogleTest's ASSERT macros can't be used in a constructor.
    EXPECT_EQ(::mkfifo(fifo_.c_str(), 0644), 0);
    // The rows as a scan gives them: the bytes of a name that is not UTF-8 stand in its cell as they are.
    std::vector<SongRow> rows;
    // The order here sets the row numbers the tests rely on: the song first, then the FIFO.
    for (const std::string& path : {songs_ + kSongName, fifo_}) {
      const std::string name = path.substr(songs_.size());
      rows.push_back(SongRow{RowCells{"", fileNameToCp1251(name), utf8ToCp1251(songs_), "Title", "", "", "", "4",
                                      "01.01.2026", "10:00:00"},
                             path});
    }
    SongTable scanned;
    scanned.fill(std::move(rows), FillMarks::None);
    const std::string list = folder_.file("songs.mlv");
    writeListFile(list, scanned, systemFileSystem());
    table_.fill(readListFile(list, systemFileSystem()), FillMarks::None);
  }

  // Members are initialised in this order, and each path is built from the one above it, so
  // folder_ must come first. It is also destroyed last.
  TempFolder folder_;
  const std::string songs_ = folder_.file("songs") + "/";
  const std::string fifo_ = songs_ + "fifo.kar";
  DelegatingFileSystem files_;
  SongTable table_;
  RecordingSink sink_;
};

TEST_F(ListRoundTripTest, CopyReachesTheFileAndRefusesTheFifoWithItsReason) {
  const std::string out = folder_.file("out");
  CopyReport report;
  {
    // The inner block ends the watchdog's life right after the guarded call; the report is
    // declared outside so that it can be checked afterwards.
    const FifoWatchdog watchdog({fifo_}, kTimeLimit);
    report = copyRowFiles(table_, {1, 2}, out, files_);
    EXPECT_FALSE(watchdog.fired()) << "the copy waited for the FIFO";
  }
  EXPECT_EQ(report.copied, 1);
  EXPECT_EQ(readBytes(out + "/" + kSongName), "song");
  // ASSERT stops the test here if the list is empty, before failed[0] is read.
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_EQ(report.failed[0].path, fifo_);
  EXPECT_EQ(report.failed[0].reason, Failure::notRegularFile("").text());
  EXPECT_FALSE(fs::exists(out + "/fifo.kar"));
}

TEST_F(ListRoundTripTest, RenameKeepsTheFileInItsOwnBytes) {
  // The cell takes the new name as Windows-1251 bytes, and the file on disk must end up with those
  // same bytes, not a UTF-8 form of them. Only this row's name changes, hence the count of 1.
  table_.setCell(kFileNameColumn, 1, kNewName);
  TableState state;
  EXPECT_EQ(runRenamePass({table_, state, files_, sink_, true, {}}), 1);
  EXPECT_TRUE(sink_.messages.empty());
  EXPECT_EQ(readBytes(songs_ + kNewName), "song");
  EXPECT_FALSE(fs::exists(songs_ + kSongName));
  EXPECT_EQ(diskPathOf(table_, 1, files_), songs_ + kNewName) << "found again after the rename";
}

TEST_F(ListRoundTripTest, HeaderRewriteReachesTheFileAndRefusesTheFifoWithItsReason) {
  HeaderRewriteResult result;
  {
    const FifoWatchdog watchdog({fifo_}, kTimeLimit);
    result = rewriteHeaders(table_, files_, false, {});
    EXPECT_FALSE(watchdog.fired()) << "the rewrite waited for the FIFO";
  }
  EXPECT_EQ(result.rewritten, 0) << "only real rewrites count";
  ASSERT_EQ(result.unchanged.size(), 1u);
  EXPECT_EQ(result.unchanged[0].path, songs_ + kSongName);
  // The $ goes before the name's raw bytes, so the copy of a Windows-1251 name keeps that
  // encoding.
  EXPECT_EQ(readBytes(songs_ + "$" + kSongName), "song") << "no MIDI file: copied as it is";
  EXPECT_EQ(result.failed, (FailedFiles{{fifo_, Failure::notRegularFile("").text()}}));
  EXPECT_FALSE(fs::exists(songs_ + "$fifo.kar"));
}

TEST_F(ListRoundTripTest, PlaybackReachesTheFileAndPassesTheFifoOver) {
  FakeDesktopLauncher launcher;
  const PlaybackContext context{table_, launcher, sink_, files_, folder_.file("play-all.m3u")};
  playFile(context, 1);
  {
    const FifoWatchdog watchdog({fifo_}, kTimeLimit);
    playAllFiles(context);
    EXPECT_FALSE(watchdog.fired()) << "the existence check waited for the FIFO";
  }
  // One opening comes from playFile and one from playAllFiles. With the FIFO passed over, a single
  // song is left, and the second call is expected to open it directly and not the play-all.m3u
  // list.
  EXPECT_EQ(launcher.opened, (std::vector<std::string>{songs_ + kSongName, songs_ + kSongName}));
  EXPECT_EQ(sink_.messages.size(), 1u) << "the FIFO is no file to play";
}

}  // namespace
}  // namespace melvorin::test
