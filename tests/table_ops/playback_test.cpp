/*
 * Plays table rows through a fake launcher and a recording message sink, so that no real player is
 * started. Each case builds a fixture whose table names some files and whose temporary folder
 * holds a subset of them. It then calls a play function with the fixture's context and compares
 * what the launcher was asked to open, the messages shown and the playlist left on disk. Rows
 * count from 1; row 0 is the header.
 */
#include "table_ops/playback.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/cp1251.h"
#include "support/fake_desktop_launcher.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

// Table cells and menu captions hold Windows-1251, while the literals here are UTF-8.
std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

class RecordedMessages final : public MessageSink {
 public:
  std::vector<std::string> texts;  // UTF-8
  // Converted back to UTF-8 so that tests can compare with plain literals.
  void message(std::string_view text) override { texts.push_back(cp1251ToUtf8(std::string(text))); }
};

// Rows for the named files of one folder; those listed in `present` exist on disk.
struct PlaybackFixture {
  test::TempFolder folder;
  SongTable table;
  test::FakeDesktopLauncher launcher;
  RecordedMessages messages;

  PlaybackFixture(std::initializer_list<const char*> names, std::initializer_list<const char*> present) {
    std::vector<SongRow> rows;
    for (const char* name : names) {
      SongRow row;
      row.cells[kFileNameColumn] = name;
      // The folder cell ends with a slash, so folder and name joined give the same text as path().
      row.cells[kFolderColumn] = fileNameToCp1251(folder.path().string() + "/");
      rows.push_back(row);
    }
    table.fill(std::move(rows), FillMarks::None);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test plays it.
    for (const char* name : present) std::ofstream(folder.path() / name) << "MThd";
  }
  PlaybackContext context() { return {table, launcher, messages, systemFileSystem(), folder.file("play-all.m3u")}; }
  std::string path(const char* name) const { return folder.file(name); }
  std::string playlist() const {
    std::ifstream in(folder.file("play-all.m3u"));
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// The separator is a parameter because playing one file writes ": " and playing all writes " : ".
std::string cannotOpen(const std::string& file, const char* colon) {
  return "Невозможно открыть файл " + file + colon +
         "проверьте существование файла в указанном каталоге или проведите повторное сканирование";
}

TEST(Playback, OneFilePlaysTheRowsFileAndReportsAFailure) {
  PlaybackFixture f({"a.kar", "b.kar"}, {"a.kar"});
  playFile(f.context(), 1);
  EXPECT_EQ(f.launcher.opened, std::vector<std::string>{f.path("a.kar")});
  EXPECT_TRUE(f.messages.texts.empty());

  // A name edited in the grid: the cell names the file, and the message names it too.
  f.table.setCell(kFileNameColumn, 2, "edited.kar");
  // The scripted result makes the launch fail; the launcher still records the attempt, which is
  // why opened.back() can be checked.
  f.launcher.results = {LaunchResult::MissingFile};
  playFile(f.context(), 2);
  EXPECT_EQ(f.launcher.opened.back(), f.path("edited.kar"));
  EXPECT_EQ(f.messages.texts, std::vector<std::string>{cannotOpen(f.path("edited.kar"), ": ")});
}

TEST(Playback, AllReportsEachMissingFileThenPlaysTheRestAsOnePlaylist) {
  PlaybackFixture f({"a.kar", "gone.kar", "c d.kar"}, {"a.kar", "c d.kar"});
  playAllFiles(f.context());
  EXPECT_EQ(f.messages.texts, std::vector<std::string>{cannotOpen(f.path("gone.kar"), " : ")});
  EXPECT_EQ(f.launcher.opened, std::vector<std::string>{f.path("play-all.m3u")});
  EXPECT_EQ(f.playlist(), playlistText({f.path("a.kar"), f.path("c d.kar")}));
}

// Two messages are expected: texts[0] is the report about gone.kar, texts[1] the notice about the
// playlist. The fallback opens b.kar, the first file that exists, not the file of row 1.
TEST(Playback, AllWithoutAPlaylistApplicationPlaysTheFirstFileAndSaysSo) {
  PlaybackFixture f({"gone.kar", "b.kar", "c.kar"}, {"b.kar", "c.kar"});
  f.launcher.results = {LaunchResult::NoApplication};
  playAllFiles(f.context());
  EXPECT_EQ(f.launcher.opened, (std::vector<std::string>{f.path("play-all.m3u"), f.path("b.kar")}));
  ASSERT_EQ(f.messages.texts.size(), 2u);
  EXPECT_EQ(f.messages.texts[1],
            "Для списков воспроизведения (*.m3u) не назначено ни одной программы, поэтому воспроизводится только "
            "первый файл.");
}

TEST(Playback, AllWithOneFileOpensItDirectly) {
  PlaybackFixture f({"a.kar"}, {"a.kar"});
  playAllFiles(f.context());
  EXPECT_EQ(f.launcher.opened, std::vector<std::string>{f.path("a.kar")});
}

// A line feed in a name becomes %0A, so it cannot start a playlist line of its own. Slashes stay,
// the colon becomes %3A, and the UTF-8 bytes D0 AF become %D0%AF.
TEST(Playback, PlaylistLinesAreFileUrisThatNoNameCanBreak) {
  EXPECT_EQ(playlistText({"/m/a b.kar", "/m/x\nhttp://e/.kar", "/\xD0\xAF.kar"}),
            "#EXTM3U\nfile:///m/a%20b.kar\nfile:///m/x%0Ahttp%3A//e/.kar\nfile:///%D0%AF.kar\n");
}

TEST(Playback, ContextMenuFollowsTheCellUnderThePointer) {
  // No file is created, yet row 2 can be played: the menu goes by the table, not by the disk.
  PlaybackFixture f({"a.kar", "b&c.kar"}, {});
  struct Case {
    const char* where;
    std::optional<TableCell> cell;
    bool playFile;
    std::string caption;
  };
  const Case cases[] = {
      {"data cell", TableCell{2, kTitleColumn}, true, cp("Воспроизвести \"") + "b&c.kar\""},
      {"header row", TableCell{0, kTitleColumn}, false, cp("Воспроизвести файл")},
      {"number column", TableCell{1, kNumberColumn}, false, cp("Воспроизвести файл")},
      {"no cell", std::nullopt, false, cp("Воспроизвести файл")},
  };
  for (const Case& c : cases) {
    const PlayMenu menu = preparePlayMenu(f.table, c.cell);
    EXPECT_EQ(menu.playFileEnabled, c.playFile) << c.where;
    EXPECT_EQ(menu.playFileCaption, c.caption) << c.where;
    EXPECT_TRUE(menu.playAllEnabled) << c.where;
  }
  // A table without rows disables both entries.
  const PlayMenu empty = preparePlayMenu(SongTable(), std::nullopt);
  EXPECT_FALSE(empty.playAllEnabled);
  EXPECT_FALSE(empty.playFileEnabled);
}

}  // namespace
}  // namespace melvorin
