// The player window on the offscreen platform, on a clock moved by hand.
#include "player/player_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include "app/fake_user_dialogs.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/start_wizard.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "player/lyrics_view.h"
#include "player_test_support.h"
#include "song_builder.h"
#include "store/program_settings.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

using test::SongBuilder;

// The fixture wires one window to a three-row table, a fake dialog box, a hand-moved clock and a
// sink that records what is sent. Row 1 is one.kar, row 2 is bad.kar, row 3 is two.kar, and the
// tests name rows by these numbers, which start at 1.
class PlayerWindowTest : public ::testing::Test {
 protected:
  PlayerWindowTest() : settings(defaultSettings("/home/test")) {
    // Two songs with words, and one file that is no song.
    writeSong(
        "one.kar",
        SongBuilder(96).lyric(0, "\\One ").lyric(96, "two ").lyric(96, "/three").channel(96, 0x90, 60, 90).build());
    // With 96 ticks a quarter and the default 120 beats a minute, 96 ticks last 0.5 s. So one.kar
    // has its note at tick 288, 1.5 s, and two.kar has its note at 1 s and a single syllable at 0.
    writeSong("two.kar", SongBuilder(96).lyric(0, "\\Second").channel(192, 0x90, 60, 90).build());
    writeSong("bad.kar", "not a song");
    std::vector<SongRow> rows;
    // The bad file stands between the two songs, so that a step in either direction has to pass
    // over it.
    for (const char* name : {"one.kar", "bad.kar", "two.kar"}) {
      SongRow row;
      row.cells.set(kFileNameColumn, name);
      row.cells.set(kFolderColumn, folder.path().string() + "/");
      // Table cells hold Windows-1251 text. The part before " - " is what the window shows as the
      // performer, and the file name after it is the title.
      row.cells.set(kTitleColumn, utf8ToCp1251(std::string("Исполнитель - ") + name));
      rows.push_back(std::move(row));
    }
    table.fill(std::move(rows), FillMarks::None);
    // The window is built last, when the table has its rows. The sink is handed over through a
    // function, which returns this fixture's recorder by reference and leaves its string argument
    // alone.
    window = std::make_unique<PlayerWindow>(PlayerWindow::Services{
        table, settings, systemFileSystem(), dialogs, clock, [this](std::string&) -> SoundSink& { return sink; }});
  }
  void writeSong(const char* name, const std::string& bytes) { test::writeBytes(folder.file(name), bytes); }
  // The time passes and the window's timer looks at the clock.
  void after(double seconds) {
    // The clock has to move first: followClock() reads the time as it stands, so the other order
    // would show the state before the step.
    clock.advance(seconds);
    window->followClock();
  }

  test::TempFolder folder;
  SongTable table;
  ProgramSettings settings;
  FakeUserDialogs dialogs;
  test::HandClock clock;
  test::RecordingSink sink;
  // Declared last and so destroyed first, while the table, settings, dialogs, clock and sink given
  // to it still exist.
  std::unique_ptr<PlayerWindow> window;
};

TEST_F(PlayerWindowTest, TheWordsLightUpAsTheClockGoesAndSeekingMovesThem) {
  window->playRow(1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->findChild<QLabel*>("TitleLabel")->text(), QString::fromUtf8("one.kar"));
  EXPECT_EQ(window->findChild<QLabel*>("PerformerLabel")->text(), QString::fromUtf8("Исполнитель"));
  LyricsView& lyrics = window->lyrics();
  EXPECT_EQ(lyrics.lineCount(), 2);
  // `after` is the time since the previous step, not a place in the song: the steps add up to 0,
  // 0.49, 0.51 and 1.01 s, just short of a syllable's start and just past it.
  struct Step {
    double after;
    int syllable;
    int line;
  };
  // The syllables at 0, 0.5 and 1 s; the second line starts with the third.
  for (const Step& step : {Step{0, 0, 0}, Step{0.49, 0, 0}, Step{0.02, 1, 0}, Step{0.5, 2, 1}}) {
    after(step.after);
    EXPECT_EQ(lyrics.currentSyllable(), step.syllable) << window->position();
    EXPECT_EQ(lyrics.currentLine(), step.line) << window->position();
  }
  EXPECT_TRUE(window->playing());

  // 0.6 s lies back from 1.01 s, between the syllables at 0.5 and 1 s, so the highlight has to
  // return from syllable 2 to syllable 1.
  window->seek(0.6);
  EXPECT_NEAR(window->position(), 0.6, 1e-9);
  window->followClock();
  EXPECT_EQ(lyrics.currentSyllable(), 1);
  EXPECT_GE(sink.silenced(), 1) << "a seek leaves no note hanging";
  // The seek has already silenced the sink, so the pause is checked by a rise over this count.
  const int silenced = sink.silenced();

  window->activateWindow();
  // The keys are sent once the window is active; if it never becomes so, the test ends here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_Space);
  EXPECT_FALSE(window->playing());
  EXPECT_GT(sink.silenced(), silenced);
  // Five seconds would run well past the end of one.kar, so a position still at 0.6 s shows that
  // paused time is not counted.
  after(5);
  EXPECT_NEAR(window->position(), 0.6, 1e-9) << "a pause holds the place";
  QTest::keyClick(window.get(), Qt::Key_Space);
  EXPECT_TRUE(window->playing());

  // The answer is queued before the click, because the file is asked for while click() runs.
  dialogs.openAnswers.push_back("/fonts/GM.sf2");
  window->findChild<QPushButton*>("SoundFontButton")->click();
  EXPECT_EQ(settings.playerSoundFont, "/fonts/GM.sf2");
  EXPECT_EQ(dialogs.openFilters.back(), "Звуковые шрифты (*.sf2 *.sf3);;Все файлы (*)");

  // The slider counts in percent and the sink takes a fraction: 30 becomes 0.3, while the settings
  // keep the 30.
  window->findChild<QSlider*>("VolumeSlider")->setValue(30);
  EXPECT_DOUBLE_EQ(sink.volume(), 0.3);
  EXPECT_EQ(settings.playerVolume, 30);
}

TEST_F(PlayerWindowTest, NextRowsInTurnSkipWhatIsNotMarkedAndAFileThatIsNoSongIsTold) {
  // Asking for the bad row by number gives a message and no playing. Reaching it by nextRow()
  // below gives no further message, so the count stays at 1.
  window->playRow(2);
  EXPECT_EQ(dialogs.messages.size(), 1u) << "bad.kar is no song";
  EXPECT_FALSE(window->playing());
  window->playRow(1);
  EXPECT_TRUE(window->nextRow()) << "bad.kar is passed over";
  EXPECT_EQ(window->row(), 3);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  // With no song left, nextRow() returns false and leaves the current row as it was.
  EXPECT_FALSE(window->nextRow());
  EXPECT_EQ(window->row(), 3) << "the last song goes on";
  EXPECT_TRUE(window->previousRow());
  EXPECT_EQ(window->row(), 1);

  // Row 3 is now the only marked row, so with the box checked it is the only one that stepping may
  // reach.
  table.mark(3);
  window->findChild<QCheckBox*>("MarkedOnlyBox")->setChecked(true);
  window->findChild<QCheckBox*>("InTurnBox")->setChecked(true);
  after(2);  // the first song ends: the next marked one follows
  EXPECT_EQ(window->row(), 3);
  // The new song counts from its own start and not from the 2 s just passed: syllable 0 of two.kar
  // is lit.
  EXPECT_EQ(window->lyrics().currentSyllable(), 0);
  EXPECT_FALSE(window->nextRow()) << "no marked row after it";
  EXPECT_FALSE(window->previousRow()) << "nor before it";
}

TEST_F(PlayerWindowTest, ClosingStopsTheSound) {
  window->playRow(3);
  const int silenced = sink.silenced();
  window->close();
  EXPECT_FALSE(window->playing());
  EXPECT_GT(sink.silenced(), silenced);
  // The five seconds go past the only sound of two.kar, at 1 s. Nothing in that song sounds at 0,
  // so the list of sent events can be expected to be wholly empty.
  after(5);
  EXPECT_TRUE(sink.sent().empty()) << "nothing plays after the close";
}

TEST(PlayerCommand, TheMainWindowOpensThePlayerForTheCurrentRowAndOnADoubleClickWhenChosen) {
  const test::TempFolder config;
  const test::TempFolder songs;
  test::writeBytes(songs.file("a.kar"), SongBuilder(96).lyric(0, "La").build());
  test::writeBytes(songs.file("b.kar"), SongBuilder(96).lyric(0, "Li").build());
  FakeUserDialogs dialogs;
  test::RecordingSink sink;
  test::HandClock clock;
  // The whole program runs here, with the recorder and the hand clock in place of the real sound
  // output and time.
  Program program(config.file("prop.dat"), dialogs, "/home/test",
                  OutputDevices{.sound = &sink, .playbackClock = &clock});
  TForm4& main = program.mainWindow();
  program.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  program.wizard().hide();
  // The folder answer is queued before the command is triggered; the grid must then hold the two
  // songs.
  dialogs.folderAnswers.push_back(songs.path().string());
  main.command(QStringLiteral("N4"))->trigger();
  auto& grid = *main.findChild<QTableView*>(QStringLiteral("StringGrid1"));
  ASSERT_EQ(grid.model()->rowCount(), 2);

  QAction* command = main.command(QStringLiteral("PlayWithWords"));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  ASSERT_NE(main.command(QStringLiteral("ToolButtonPlayWithWords")), nullptr);
  // The grid's model counts rows from 0 and the player from 1, so model row 1 is player row 2.
  grid.setCurrentIndex(grid.model()->index(1, 0));
  command->trigger();
  EXPECT_TRUE(program.player().isVisible());
  EXPECT_EQ(program.player().row(), 2);
  // Closed here so that the visibility checks below speak of the double clicks alone.
  program.player().close();

  // A double click marks the row, or plays it when the user chose so.
  // The test library takes its first double click for two single ones: one click first.
  const QRect first = grid.visualRect(grid.model()->index(0, 1));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, first.center());
  // The argument is a model row, counted from 0. The cell's place is looked up at each call, from
  // the grid as it is then.
  const auto doubleClick = [&grid](int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row, 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  };
  doubleClick(0);
  EXPECT_TRUE(main.table().isMarked(1));
  EXPECT_FALSE(program.player().isVisible());
  // The choice is changed in the running program, and the very next double click has to follow it.
  program.settings().playerOnDoubleClick = true;
  doubleClick(0);
  EXPECT_TRUE(program.player().isVisible());
  EXPECT_EQ(program.player().row(), 1);
  EXPECT_TRUE(main.table().isMarked(1)) << "the mark stays as it was";
}

}  // namespace
}  // namespace melvorin
