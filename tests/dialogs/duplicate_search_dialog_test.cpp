/*
 * Drives the duplicate search dialog from its opening state through choosing a folder, copying and
 * asking for a rescan, and checks where its explanation window is placed and when it hides. The
 * fixture holds three songs on disk and in a table, and hands the dialog references to the table,
 * settings, recorded user dialogs and random source. Commands run through a wrapper that turns a
 * Failure into a recorded message, so tests read errors from dialogs.messages. Settings keep text
 * in Windows-1251, while paths in the tests are UTF-8.
 */
#include "duplicates/duplicate_search_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <cerrno>
#include <functional>
#include <random>

#include "app/fake_user_dialogs.h"
#include "dialogs/dialog_test_helpers.h"
#include "duplicates/duplicate_search_explanation.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "store/program_settings.h"
#include "support/temp_folder.h"
#include "widgets/live_run.h"

namespace melvorin {
namespace {

// Numbers of the same length that never contain one another.
class CountingRandom final : public RandomSource {
 public:
  // Ignores the limit it is given and counts up, so no number comes twice.
  int upTo(int) override { return next_++; }

 private:
  // From 1000 to 9999 the numbers keep four digits, enough for 9000 calls.
  int next_ = 1000;
};

class DuplicateSearchDialogTest : public ::testing::Test {
 protected:
  // Titles of a.kar and b.kar differ in letter case alone and their size cells agree, which makes
  // them the duplicate pair; c.kar differs in both. This body runs after the dialog member is
  // built, so the dialog has to read the table and the target folder later than its construction.
  DuplicateSearchDialogTest() {
    std::vector<SongRow> rows;
    for (const auto& [name, title, size] :
         {std::tuple{"a.kar", "Help", "7"}, {"b.kar", "help", "7"}, {"c.kar", "Other", "3"}}) {
      // The file holds its own name, so a copy can be traced to its source. The size cell is plain
      // text and need not match the 5 bytes written.
      test::writeBytes(folder_.path() / "music" / name, name);
      rows.push_back({RowCells({"", name, (folder_.path() / "music").string() + "/", title, "", "", "", size}), {}});
    }
    table.fill(std::move(rows), FillMarks::None);
    settings.duplicatesTargetFolder = utf8ToCp1251(destination_);
  }

  template <typename Control>
  Control* control(const char* name) {
    auto* found = dialog.findChild<Control*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  test::TempFolder folder_;
  const std::string destination_ = folder_.file("Новое");
  SongTable table;
  ProgramSettings settings = defaultSettings("/home/u");
  FakeUserDialogs dialogs;
  CountingRandom random;
  // Declared last because it is given the members above: they are built before it and destroyed
  // after it.
  TForm16 dialog{{table, settings, dialogs, systemFileSystem(), random,
                  [this](const std::function<void()>& command) {
                    try {
                      command();
                    } catch (const Failure& failure) {
                      // Stands in for the program's own error reporting: the text of a failed
                      // command lands among the messages instead of ending the test.
                      dialogs.message(failure.text());
                    }
                  },
                  [](const BatchWork& work, QProgressBar& bar) { runWithProgressBar(bar, work); }}};
};

TEST_F(DuplicateSearchDialogTest, StartsWithTheDefaultChoices) {
  becomeActive(dialog);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Поиск одинаковых песен"));
  const std::pair<const char*, bool> boxes[] = {{"CheckBox3", true},  {"CheckBox4", true},  {"CheckBox5", true},
                                                {"CheckBox6", true},  {"CheckBox7", false}, {"CheckBox8", true},
                                                {"CheckBox2", false}, {"CheckBox1", true},  {"CheckBox9", true}};
  for (const auto& [name, ticked] : boxes) EXPECT_EQ(control<QCheckBox>(name)->isChecked(), ticked) << name;
  EXPECT_EQ(control<QCheckBox>("CheckBox1")->text(), QString::fromUtf8("Не учитывать кавычки (\")"));
  auto* level = control<QSlider>("TrackBar1");
  EXPECT_EQ(level->value(), 50);
  EXPECT_EQ(level->maximum(), 100);
  EXPECT_EQ(level->singleStep(), 5);
  auto* destination = control<QLineEdit>("Edit2");
  EXPECT_TRUE(destination->isReadOnly());
  EXPECT_EQ(destination->text(), QString::fromStdString(destination_));
  EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
  EXPECT_EQ(control<QProgressBar>("ProgressBar1")->maximum(), 798);
}

TEST_F(DuplicateSearchDialogTest, BrowseSetsTheDestinationUnlessCancelled) {
  becomeActive(dialog);
  // The first answer is a cancel, the second a folder; each click on Button1 uses up one of them.
  dialogs.folderAnswers = {std::nullopt, "/home/u/Копии"};
  click(dialog, "Button1");
  EXPECT_EQ(settings.duplicatesTargetFolder, utf8ToCp1251(destination_));
  click(dialog, "Button1");
  // The chooser opens at the current destination, turned from the settings' Windows-1251 back into
  // UTF-8.
  EXPECT_EQ(dialogs.folderStarts.back(), destination_);
  EXPECT_EQ(settings.duplicatesTargetFolder, utf8ToCp1251("/home/u/Копии"));
  EXPECT_EQ(control<QLineEdit>("Edit2")->text(), QString::fromUtf8("/home/u/Копии"));
}

TEST_F(DuplicateSearchDialogTest, StartCopiesTheDifferentFilesAsksForTheRescanAndCloses) {
  becomeActive(dialog);
  // Even at the top of the slider, "Help" and "help" count as the same title, so c.kar is the one
  // file copied.
  control<QSlider>("TrackBar1")->setValue(100);
  std::vector<std::string> rescan;
  QObject::connect(&dialog, &TForm16::scanRequested, [&](const std::string& folder) { rescan.push_back(folder); });
  click(dialog, "Button2");
  EXPECT_EQ(test::readBytes(destination_ + "/c.kar"), "c.kar");
  EXPECT_FALSE(std::filesystem::exists(destination_ + "/a.kar")) << "a.kar and b.kar share their title";
  EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 798) << "the bar ends full";
  EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
  EXPECT_EQ(rescan, std::vector<std::string>{destination_});
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialogs.messages.empty());

  // The same dialog is used again, and its earlier connection still feeds rescan. An unticked
  // CheckBox9 must therefore leave the count at 1.
  becomeActive(dialog);
  control<QCheckBox>("CheckBox9")->setChecked(false);
  click(dialog, "Button2");
  EXPECT_EQ(rescan.size(), 1u) << "no rescan when it is unticked";
  // The second run meets the c.kar copied by the first and does not overwrite it. The message
  // gives the number of failures, then the source path, and the target path with the system's text
  // for EEXIST.
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{failedFilesText(
                                  utf8ToCp1251("Не скопировано файлов: 1"),
                                  {{(folder_.path() / "music" / "c.kar").string(),
                                    utf8ToCp1251(destination_ + "/c.kar: ") + systemErrorText(EEXIST)}})})
      << "c.kar is there from the first run";
}

TEST_F(DuplicateSearchDialogTest, FolderThatCannotBeMadeStopsTheSearch) {
  // The parent folder "none" does not exist either, and the dialog does not create both levels.
  settings.duplicatesTargetFolder = folder_.file("none/new");
  becomeActive(dialog);
  std::vector<std::string> rescan;
  QObject::connect(&dialog, &TForm16::scanRequested, [&](const std::string& folder) { rescan.push_back(folder); });
  click(dialog, "Button2");
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(rescan.empty());
  // Unlike a finished search, a failed start leaves the dialog open, so another folder can be
  // chosen.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
}

struct PlacementCase {
  const char* name;
  // The link is given relative to the dialog, so the wanted place is the sum of the two points.
  QPoint dialog, link;
  QPoint expected;
};

TEST(DuplicateSearchExplanation, PlacedAtTheLinkInsideTheScreen) {
  const QSize popup(300, 200);
  const QPoint centre(500, 400);  // a screen of about 1000 x 800
  // Traced for the bottom edge: 300 + 292 = 592, and 592 + 200 + 8 = 800 reaches the screen's
  // height, so the top becomes 586. With the link one pixel higher the sum is 799 and the window
  // stays at 591. For the right edge, 690 + 10 + 300 = 1000 reaches the width and the left becomes
  // 697. In the last case the sums are 1 and -300, and both become 5.
  const PlacementCase cases[] = {
      {"at the link", {100, 100}, {20, 300}, {120, 400}},
      {"bottom edge plus 8 reaches the screen's height", {100, 300}, {20, 292}, {120, 800 - 200 - 14}},
      {"one above that stays", {100, 300}, {20, 291}, {120, 591}},
      {"right edge reaches the screen's width", {690, 100}, {10, 300}, {1000 - 300 - 3, 400}},
      {"top or left of 1 or less", {-50, -400}, {51, 100}, {5, 5}},
  };
  for (const PlacementCase& c : cases)
    EXPECT_EQ(explanationPosition(popup, c.dialog, c.link, centre), c.expected) << c.name;
}

TEST_F(DuplicateSearchDialogTest, ExplanationOpensFromTheLinkAndClosesWhenItLosesTheFocus) {
  becomeActive(dialog);
  // Emits the label's signal directly, which spares the test from finding the link's place in the
  // drawn text.
  emit control<QLabel>("Label1")->linkActivated(QStringLiteral("#"));
  TForm17& explanation = dialog.explanation();
  EXPECT_TRUE(explanation.isVisible());
  // Without a frame the window has no close box, so losing the focus has to hide it.
  EXPECT_TRUE(explanation.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(explanation.palette().color(QPalette::Window), QColor(255, 255, 128));
  // Sent by hand, so the result does not depend on how the window system moves the focus.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&explanation, &deactivate);
  EXPECT_FALSE(explanation.isVisible());
}

}  // namespace
}  // namespace melvorin
