// The file-operation windows, driven through their controls on the offscreen platform.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "app/fake_user_dialogs.h"
#include "dialogs/dialog_test_helpers.h"
#include "file_ops/complex_rename_dialog.h"
#include "file_ops/copy_dialog.h"
#include "file_ops/file_ops_fixture.h"
#include "file_ops/header_rewrite.h"
#include "file_ops/header_rewrite_dialog.h"
#include "file_ops/rename_chooser_dialog.h"
#include "file_ops/rename_preview_dialog.h"
#include "file_ops/smart_rename_dialog.h"
#include "scan/extractor.h"
#include "scan/midi_head_builder.h"
#include "support/delegating_file_system.h"
#include "support/fifo_watchdog.h"
#include "widgets/live_run.h"
#include "widgets/radio_group.h"

// Stands outside the project's namespaces because GoogleTest looks for it by argument lookup, in
// the namespace of QString.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace melvorin::test {
namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds the windows on top of the real files and table of FileOpsTest. What a window would ask of
// the main window is replaced by members that record it: shown messages, the information text,
// folders to scan and how often the main window was brought back. Tests construct a dialog from
// services(), activate it, work its controls by object name and then read these members together
// with the disk.
class FileOpsWindowTest : public FileOpsTest {
 protected:
  FileOpServices services() { return services(files); }
  // The callbacks capture the fixture and the services refer to its members, so a dialog must not
  // outlive the test. Taking the disk as a parameter lets a test put in one that waits or fails.
  FileOpServices services(FileSystem& disk) {
    return FileOpServices{table,
                          state,
                          settings,
                          disk,
                          dialogs,
                          clock,
                          [this] { ++mainWindowShown; },
                          [this](const std::string& text) { information = text; },
                          [this](const std::string& folderToScan) { scanned.push_back(folderToScan); },
                          [this](const std::function<void()>& command) {
                            // An operation that throws Failure ends here as a message. The
                            // dialog's own code after the throwing call does not run, which is why
                            // the dialog is still open after such a failure.
                            try {
                              command();
                            } catch (const Failure& failure) {
                              dialogs.message(failureMessage(failure));  // as the main window's command entry
                            }
                          },
                          [this](const BatchWork& work) { runWithProgressBar(bar, work); },
                          nullptr,
                          [this](RenamePlan plan, std::function<void(const RenamePlan&)> run) {
                            // The plan is shown instead of run; the rename happens only when a
                            // test clicks through the preview.
                            preview.showPlan(std::move(plan), std::move(run));
                          }};
  }
  // Finds a control by its object name. A missing one is recorded as a test failure with that
  // name; EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function that
  // returns a value.
  template <class Control>
  static Control* child(QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  static void choose(QWidget& window, const char* group, int index) {
    child<RadioGroup>(window, group)->setIndex(index);
  }

  ProgramSettings settings = defaultSettings("/home/u");
  // Takes the table of the base class, which is already constructed at this point.
  RenamePreviewDialog preview{table};
  FakeUserDialogs dialogs;
  FakeClock clock;
  // The main window's bar, which the batches drive as the program's windows do.
  QProgressBar bar;
  int mainWindowShown = 0;
  std::string information;
  std::vector<std::string> scanned;
};

TEST_F(FileOpsWindowTest, ChooserRunsTheChosenKindOfRename) {
  std::vector<int> ran;
  // One callback for each entry of the radio group, in the order of the entries.
  TForm18 chooser([&] { ran.push_back(0); }, [&] { ran.push_back(1); }, [&] { ran.push_back(2); });
  EXPECT_EQ(chooser.windowTitle(), q("Переименовать"));
  EXPECT_EQ(child<QGroupBox>(chooser, "RadioGroup1")->title(), q("Вид переименования"));
  // Out of order on purpose, so that a chooser which merely stepped through its callbacks would
  // fail. Each confirmed choice closes the window, hence the new activation in every round.
  for (int kind : {0, 2, 1}) {
    becomeActive(chooser);
    choose(chooser, "RadioGroup1", kind);
    click(chooser, "Button1");
    EXPECT_FALSE(chooser.isVisible());
  }
  becomeActive(chooser);
  // The second button adds nothing to ran, so the list below still has the three entries of the
  // loop.
  click(chooser, "Button2");
  EXPECT_EQ(ran, (std::vector<int>{0, 2, 1}));
}

TEST_F(FileOpsWindowTest, SmartRenameRenamesAndReports) {
  addSong("help.kar", {"The BEATLES - Help"});
  addSong("abba.kar", {"Abba"});
  fillTable();
  TForm14 dialog(services());
  becomeActive(dialog);
  child<QLineEdit>(dialog, "Edit1")->setText(q("Beatles"));
  child<QCheckBox>(dialog, "CheckBox1")->setChecked(true);
  EXPECT_TRUE(settings.smartRenameMatchCase) << "the record follows at once";
  // Case has to be ignored again, or "Beatles" would not match the "BEATLES" in the title.
  child<QCheckBox>(dialog, "CheckBox1")->setChecked(false);
  choose(dialog, "RadioGroup1", 1);
  EXPECT_EQ(settings.smartRenameCondition, 1);
  click(dialog, "Button1");
  ASSERT_TRUE(preview.isVisible());
  // Only help.kar mentions the word, so abba.kar is left out of the plan.
  EXPECT_EQ(preview.findChild<QTableView*>("StringGrid1")->model()->rowCount(), 1);
  click(preview, "Button2");
  EXPECT_EQ(cell(kFileNameColumn, 1), "help.kar") << "Отмена puts nothing into the table";
  EXPECT_TRUE(std::filesystem::exists(songs() / "help.kar"));
  EXPECT_TRUE(dialog.isVisible()) << "back where the user was";
  // The cancelled preview left the dialog and its fields as they were, so the same click makes the
  // plan anew.
  click(dialog, "Button1");
  click(preview, "Button1");
  // The new name takes the word as typed in the field, not in the capitals of the title, and puts
  // it before the old name.
  EXPECT_TRUE(std::filesystem::exists(songs() / "Beatles -- help.kar"));
  EXPECT_EQ(information, utf8ToCp1251("Переименовано 1 файла(ов)"));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(mainWindowShown, 1);
}

TEST_F(FileOpsWindowTest, HeaderRewriteHonoursMarksAndRefusesAListTable) {
  // Both files start with the same old texts in their headers, so a new title in the output can
  // only have come from the table.
  const std::string song = MidiHeadBuilder().trackName("Old").text("Old author").build();
  addSong("a.kar", {"A title", "A author"}, song);
  addSong("b.kar", {"B title", "B author"}, song);
  fillTable();
  table.mark(2);
  TForm7 dialog(services());
  // The flag is set after the dialog is built, so the dialog has to look at it when the button is
  // clicked and not keep an earlier value.
  state.openedFromListFile = true;
  becomeActive(dialog);
  click(dialog, "Button1");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{headerRewriteListTableMessage()});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(std::filesystem::exists(songs() / "$a.kar"));

  state.openedFromListFile = false;
  // Entry 1 limits the work to marked rows, here row 2. Activating the visible dialog again must
  // not put the choice back, because the click that starts the work also activates the window.
  choose(dialog, "RadioGroup1", 1);
  becomeActive(dialog);  // the click on "Начать" that activates the dialog
  EXPECT_EQ(child<RadioGroup>(dialog, "RadioGroup1")->index(), 1) << "the choice the user sees stays";
  click(dialog, "Button1");
  // The result is written beside the song under a name with "$" in front. a.kar is not marked, so
  // it gets no such file.
  EXPECT_FALSE(std::filesystem::exists(songs() / "$a.kar"));
  EXPECT_EQ(extractTexts(readBytes(songs() / "$b.kar")).title, "B title");
  EXPECT_FALSE(dialog.isVisible());

  EXPECT_EQ(information, headerRewriteDoneLabel(1));

  // The dialog was closed by the finished run, so this activation counts as a new opening and
  // resets the choice, unlike the one above.
  becomeActive(dialog);
  EXPECT_EQ(child<RadioGroup>(dialog, "RadioGroup1")->index(), 0) << "opened again: back to all files";
}

// The real disk, where the header rewrite of one file waits until the window has shown the bar between
// its ends: a batch that held up the event loop would never let it go on.
class WaitingForTheBar final : public DelegatingFileSystem {
 public:
  std::string waitingPath;
  // Atomic because the event loop's timer sets it while replaceFile may be polling it on another
  // thread.
  std::atomic<bool> barMoved = false;
  std::atomic<bool> waitedInVain = false;

  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    if (path == waitingPath) {
      // The wait is bounded, so a batch that blocks the event loop fails the test after five
      // seconds instead of hanging it.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!barMoved && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Remembers that the wait ended by time and not by the bar, which the test checks
      // separately.
      waitedInVain = !barMoved;
    }
    // One output fails every time, so the same run also covers the report of failed files.
    if (path.ends_with("$d.kar")) throw Failure::system(EIO, path);
    DelegatingFileSystem::replaceFile(path, produce);
  }
};

TEST_F(FileOpsWindowTest, HeaderRewriteMovesTheBarWhileItWorksAndListsTheFailedFiles) {
  const std::string song = MidiHeadBuilder().trackName("Old").build();
  for (const char* name : {"a.kar", "b.kar", "c.kar", "d.kar"}) addSong(name, {"New"}, song);
  fillTable();
  WaitingForTheBar disk;
  // The third of four songs: two come before it and one after, so the bar can stand between its
  // ends while this file waits.
  disk.waitingPath = (songs() / "$c.kar").string();
  TForm7 dialog(services(disk));
  becomeActive(dialog);
  QTimer watch;
  // Timer events arrive only while the event loop runs. Seeing the bar between its ends here
  // therefore proves that events were handled in the middle of the batch, and setting the flag
  // lets the waiting file go on.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (bar.value() > bar.minimum() && bar.value() < bar.maximum()) disk.barMoved = true;
  });
  watch.start(5);

  // The checks below rely on the batch being over when this click returns.
  click(dialog, "Button1");
  EXPECT_TRUE(disk.barMoved) << "the window's events ran during the batch";
  EXPECT_FALSE(disk.waitedInVain);
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_EQ(extractTexts(readBytes(songs() / "$c.kar")).title, "New");
  // Four songs less the failed d.kar. The failure does not stop the batch or take away the
  // information text.
  EXPECT_EQ(information, headerRewriteDoneLabel(3));
  const std::string dollarD = (songs() / "$d.kar").string();
  // The entry is listed under the song's own path, while the reason names the "$" file that could
  // not be written.
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{failedFilesText(
                                  headerRewriteFailuresHeading(1),
                                  {{(songs() / "d.kar").string(), dollarD + ": " + systemErrorText(EIO)}})});
}

TEST_F(FileOpsWindowTest, CopyDialogMirrorsTheWordAndRescansTheFolder) {
  addSong("help.kar", {"Beatles"});
  fillTable();
  // Settings hold folders in Windows-1251, the field shows them as Unicode, and the files on disk
  // are compared in UTF-8.
  settings.copyTargetFolder = utf8ToCp1251(folder.path().string());
  settings.lastScanFolder = "/music";
  TForm15 dialog(services());
  becomeActive(dialog);
  auto* destination = child<QLineEdit>(dialog, "Edit2");
  EXPECT_EQ(destination->text().toStdString(), folder.path().string());
  // Typing the word appends it to the folder from the settings, so the copy gets a subfolder named
  // after what was searched for.
  typeText(child<QLineEdit>(dialog, "Edit1"), q("Beatles"));
  EXPECT_EQ(destination->text().toStdString(), (folder.path() / "Beatles").string());

  click(dialog, "Button2");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Beatles" / "help.kar"));
  // A copy that succeeded hands its target folder on for scanning; with nothing copied the list
  // stays empty, as the next test shows.
  EXPECT_EQ(scanned, std::vector<std::string>{(folder.path() / "Beatles").string()});
  EXPECT_FALSE(dialog.isVisible());

  becomeActive(dialog);
  // The browse window starts at the last scanned folder, not at the copy target. Even when it is
  // cancelled, the word is no longer repeated in the destination, and the setting follows the
  // checkbox.
  click(dialog, "Button1");  // "Обзор...", cancelled
  EXPECT_EQ(dialogs.folderStarts, std::vector<std::string>{"/music"});
  EXPECT_FALSE(child<QCheckBox>(dialog, "CheckBox2")->isChecked()) << "mirroring stops";
  EXPECT_FALSE(settings.copyRepeatInFolderName);
  // The destination has to keep its old text now that mirroring is off.
  child<QLineEdit>(dialog, "Edit1")->setText(q("Other"));
  EXPECT_EQ(destination->text().toStdString(), (folder.path() / "Beatles").string());
}

TEST_F(FileOpsWindowTest, CopyDialogMarkedSelectionAndAnEmptyWord) {
  addSong("help.kar");
  fillTable();
  TForm15 dialog(services());
  becomeActive(dialog);
  child<QLineEdit>(dialog, "Edit1")->clear();
  click(dialog, "Button2");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{utf8ToCp1251("Введите искомое слово!")});
  EXPECT_TRUE(dialog.isVisible());

  // Selecting by marks makes the word meaningless, so its group and label are disabled; going back
  // to the other choice enables the group again.
  child<QRadioButton>(dialog, "RadioButton2")->setChecked(true);
  EXPECT_FALSE(child<QGroupBox>(dialog, "GroupBox1")->isEnabled());
  EXPECT_FALSE(child<QLabel>(dialog, "Label1")->isEnabled());
  click(dialog, "Button2");
  EXPECT_TRUE(scanned.empty()) << "nothing marked, nothing copied, no rescan";
  child<QRadioButton>(dialog, "RadioButton1")->setChecked(true);
  EXPECT_TRUE(child<QGroupBox>(dialog, "GroupBox1")->isEnabled());

  dialogs.messages.clear();
  becomeActive(dialog);
  // The word has to match something, here the file name, because the destination is created only
  // when there is a file to copy.
  child<QLineEdit>(dialog, "Edit1")->setText(q("help"));
  // Neither level exists. Only the last one would be created, so making it fails with ENOENT.
  const std::string destination = (folder.path() / "no" / "such").string();
  child<QLineEdit>(dialog, "Edit2")->setText(QString::fromStdString(destination));
  click(dialog, "Button2");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{destination + ": " + systemErrorText(ENOENT)})
      << "the folder that cannot be made is named with the reason";
  EXPECT_TRUE(dialog.isVisible()) << "and the dialog stays open";
}

TEST_F(FileOpsWindowTest, CopyDialogFailsAFifoWithoutWaitingForIt) {
  addSong("help.kar", {"Beatles"});
  std::filesystem::create_directories(songs());
  const std::string fifo = (songs() / "fifo.kar").string();
  // Opening a FIFO for reading normally blocks until somebody opens it for writing, and here
  // nobody does. The copy has to recognise it as no regular file before it waits.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  addRowFor(fifo, {"Beatles"});
  fillTable();
  settings.copyTargetFolder = utf8ToCp1251(folder.path().string());
  TForm15 dialog(services());
  becomeActive(dialog);
  typeText(child<QLineEdit>(dialog, "Edit1"), q("Beatles"));
  {
    // Its scope covers just the click, so a wait longer than five seconds is put down to the copy
    // and not to the checks after it.
    const FifoWatchdog watchdog({fifo}, std::chrono::seconds(5));
    click(dialog, "Button2");
    EXPECT_FALSE(watchdog.fired()) << "the copy waited for the FIFO";
  }
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Beatles" / "help.kar"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Beatles" / "fifo.kar"));
  // The FIFO is reported like any other failed file, and the ordinary song beside it is still
  // copied.
  const FailedFiles failed = {{fifo, Failure::notRegularFile("").text()}};
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{failedFilesText(utf8ToCp1251("Не удалось скопировать 1 файла(ов):"), failed)});
}

// Adds access to the list of name parts, whose items are looked up by caption because their
// positions change as parts are moved.
class ComplexRenameWindowTest : public FileOpsWindowTest {
 protected:
  QListWidget* parts(QWidget& dialog) { return child<QListWidget>(dialog, "viberi"); }
  // Gives null when no caption matches exactly, since value(0) of an empty list is a
  // default-constructed pointer.
  QListWidgetItem* item(QWidget& dialog, const char* caption) {
    return parts(dialog)->findItems(q(caption), Qt::MatchExactly).value(0);
  }
};

TEST_F(ComplexRenameWindowTest, MovesPartsWithTheirTicks) {
  TForm6 dialog(services());
  becomeActive(dialog);
  EXPECT_EQ(parts(dialog)->currentRow(), 0);
  EXPECT_FALSE(child<QPushButton>(dialog, "Button1")->isEnabled());
  EXPECT_EQ(child<QLabel>(dialog, "StaticText1")->text(),
            q("К новому названию файла добавляется имя, которым он обладает на данный момент"));

  // Ticking a part and selecting it are separate: the selection decides which options are visible,
  // the tick whether they are enabled.
  item(dialog, "Дата и время")->setCheckState(Qt::Checked);
  // The list has eight parts, so row 7 is the last and cannot move further down.
  parts(dialog)->setCurrentRow(7);
  EXPECT_FALSE(child<QPushButton>(dialog, "Button2")->isEnabled()) << "the last item";
  EXPECT_TRUE(child<QGroupBox>(dialog, "GroupBox1")->isVisibleTo(&dialog));
  EXPECT_TRUE(child<QGroupBox>(dialog, "GroupBox1")->isEnabled()) << "ticked";
  // Seven steps up take the item from row 7 to row 0, where the button for moving up is disabled
  // again.
  for (int i = 0; i < 7; ++i) click(dialog, "Button1");
  EXPECT_EQ(parts(dialog)->item(0)->text(), q("Дата и время"));
  EXPECT_EQ(parts(dialog)->item(0)->checkState(), Qt::Checked);
  EXPECT_FALSE(child<QPushButton>(dialog, "Button1")->isEnabled());
  // The array keeps the built-in order of the parts, so date and time stays at index 7 although it
  // now stands first in the list.
  EXPECT_EQ(settings.complexRenameParts, (std::array<bool, 8>{false, false, false, false, false, false, false, true}))
      << "the tick is kept with its part, not with its place";

  // Changed behind the dialog's back; activating it has to read the ticks and the separator from
  // the settings again.
  settings.complexRenameParts = {true, false, false, false, false, false, false, false};  // a settings load
  settings.complexRenameSeparatorIndex = 6;
  becomeActive(dialog);
  EXPECT_EQ(item(dialog, "Первоначальное название файла")->checkState(), Qt::Checked);
  EXPECT_EQ(item(dialog, "Дата и время")->checkState(), Qt::Unchecked);
  EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->currentText(), q("Знак подчеркивания \"_\""));
}

TEST_F(ComplexRenameWindowTest, OwnTextRefusesCharactersOfPaths) {
  TForm6 dialog(services());
  becomeActive(dialog);
  auto* ownText = child<QLineEdit>(dialog, "Edit1");
  EXPECT_FALSE(ownText->isEnabled()) << "usable while its part is ticked";
  // Without this tick the field stays disabled. Selecting the item on the next line is what brings
  // the field into view.
  item(dialog, "Своя строка")->setCheckState(Qt::Checked);
  parts(dialog)->setCurrentItem(item(dialog, "Своя строка"));
  EXPECT_TRUE(ownText->isVisibleTo(&dialog));
  EXPECT_TRUE(ownText->isEnabled());
  ownText->clear();
  // The colon is dropped and the "a" before it stays, so the "b" typed next gives "ab".
  typeText(ownText, q("a:"));
  typeText(ownText, q("b"));
  EXPECT_EQ(ownText->text(), q("ab"));
  EXPECT_EQ(settings.complexRenameOwnText, "ab");
  // The caret stands between "a" and "b". The refused "*" must leave it at 1, whereas resetting
  // the whole text would normally send it to the end.
  ownText->setCursorPosition(1);
  typeText(ownText, q("*"));
  EXPECT_EQ(ownText->text(), q("ab"));
  EXPECT_EQ(ownText->cursorPosition(), 1) << "the caret stays where the character was";
  EXPECT_EQ(child<QLabel>(dialog, "Label2")->text(),
            q("Символы \\/:*?\"<>| не могут быть использованы при вводе имени папки!"));
  auto* timer = dialog.findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 2502);
}

TEST_F(ComplexRenameWindowTest, RenamesFromTheTickedPartsInTheirOrder) {
  addSong("01.kar", {"Beatles - Help"});
  fillTable();
  TForm6 dialog(services());
  becomeActive(dialog);
  // Nothing is ticked yet, so the click only brings the message and the dialog stays open for
  // another try.
  click(dialog, "Button3");
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{utf8ToCp1251("Должен быть отмечен хотя бы один пункт из списка.")});
  EXPECT_TRUE(dialog.isVisible());

  item(dialog, "Первоначальное название файла")->setCheckState(Qt::Checked);
  item(dialog, "3-я колонка Вашей таблицы")->setCheckState(Qt::Checked);
  // Row 1 is the title in the built-in order. Moving it up puts it before the disk name, and the
  // new name has to follow that order.
  parts(dialog)->setCurrentRow(1);
  click(dialog, "Button1");  // the title first
  EXPECT_EQ(child<QComboBox>(dialog, "ComboBox2")->currentText(), q("Тире с пробелами \" -- \""));
  // Without the preview the button renames at once, so the disk can be checked right after the
  // click.
  settings.renamePreview = false;
  click(dialog, "Button3");
  EXPECT_FALSE(preview.isVisible()) << "the setting turns the preview off";
  // The disk name part keeps its own extension and the rename adds another: "Beatles - Help", " --
  // ", "01.kar" and then ".kar".
  EXPECT_TRUE(std::filesystem::exists(songs() / "Beatles - Help -- 01.kar.kar"));
  EXPECT_EQ(cell(kFileNameColumn, 1), "Beatles - Help -- 01.kar.kar");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(mainWindowShown, 1);
}

// The preview lists the batch the complex rename would run, the conflicts first with the counts above;
// "Отмена" changes nothing, and "Переименовать" runs what was listed.
TEST_F(ComplexRenameWindowTest, PreviewShowsTheBatchAndRunsExactlyIt) {
  // One row of each kind: a name already taken by a file, a free name, and an empty title that
  // gives no valid name.
  addSong("a.kar", {"Taken"});
  addSong("b.kar", {"Free"});
  addSong("c.kar", {""});
  fillTable();
  writeBytes(songs() / "Taken.kar", "somebody else's file");
  const auto before = snapshot();
  TForm6 dialog(services());
  becomeActive(dialog);
  item(dialog, "3-я колонка Вашей таблицы")->setCheckState(Qt::Checked);
  click(dialog, "Button3");
  ASSERT_TRUE(preview.isVisible());
  EXPECT_TRUE(preview.isModal()) << "the table cannot change under the plan";
  // The columns are the old name, the new name and the verdict. Both conflicts come before the row
  // that can be renamed, so b.kar, row 2 of the table, is listed last.
  const QAbstractItemModel& listed = *preview.findChild<QTableView*>("StringGrid1")->model();
  ASSERT_EQ(listed.rowCount(), 3);
  const auto text = [&listed](int row, int column) { return listed.index(row, column).data().toString(); };
  EXPECT_EQ(text(0, 0), q("a.kar"));
  EXPECT_EQ(text(0, 1), q("Taken.kar"));
  EXPECT_EQ(text(0, 2), q("имя занято"));
  EXPECT_EQ(text(1, 0), q("c.kar"));
  EXPECT_EQ(text(1, 2), q("имя недопустимо"));
  EXPECT_EQ(text(2, 1), q("Free.kar"));
  EXPECT_EQ(text(2, 2), q("будет переименован"));
  const QString counts = preview.findChild<QLabel*>("Label1")->text();
  EXPECT_TRUE(counts.contains(q("Будет переименован: 1"))) << counts.toStdString();
  EXPECT_TRUE(counts.contains(q("Имя занято: 1")));

  // Cancelling must leave no trace: the same files, the same cells, no report flag, and the dialog
  // still open.
  click(preview, "Button2");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(cell(kFileNameColumn, 2), "b.kar");
  EXPECT_FALSE(state.renameReport);
  EXPECT_TRUE(dialog.isVisible());

  click(dialog, "Button3");
  // Takes the free name after the plan was made. The plan still lists b.kar as possible, so the
  // rename itself has to refuse to replace the file.
  writeBytes(songs() / "Free.kar", "came while the preview was open");
  click(preview, "Button1");
  EXPECT_EQ(readBytes(songs() / "Free.kar"), "came while the preview was open") << "never replaced";
  // Now all three rows fail: a.kar and b.kar on taken names, c.kar on its empty one. They share a
  // single message, and the dialog closes all the same.
  EXPECT_EQ(dialogs.messages.size(), 1u) << "every file that kept its name, told once";
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace melvorin::test
