// The desktop program's frame, driven through its windows on the offscreen platform.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/cell_editor.h"
#include "app/fake_user_dialogs.h"
#include "app/program.h"
#include "app/qt_date_time_texts.h"
#include "app/question_dialog.h"
#include "app/russian_translations.h"
#include "app/start_wizard.h"
#include "duplicates/duplicate_search_dialog.h"
#include "excel/excel_commands.h"
#include "excel/excel_export.h"
#include "excel/workbook_reader.h"
#include "file_ops/copy_dialog.h"
#include "file_ops/failing_file_system.h"
#include "file_ops/rename_chooser_dialog.h"
#include "file_ops/rename_preview_dialog.h"
#include "info/about_window.h"
#include "info/help_window.h"
#include "info/karaoke_popup.h"
#include "model/shown_text.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/private_temporary_folder.h"
#include "store/list_file.h"
#include "store/settings_dialog.h"
#include "support/cli_run.h"
#include "support/fake_desktop_launcher.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "text/text_format_dialog.h"
#include "text/text_view_window.h"
#include "widgets/xdg_desktop_launcher.h"

// GoogleTest finds this through the argument's type, so it has to stand in the namespace of
// QString, outside melvorin. Failed comparisons then print the text instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace melvorin {
namespace {

namespace fs = std::filesystem;

// Windows show QString while the table holds Windows-1251, so a check on a view compares with q()
// and a check on a table cell with utf8ToCp1251(). The two forms of one Russian text differ in
// their bytes.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Records the texts of the header sections it draws: what the view shows, not what the model holds.
class DrawnHeaderTexts final : public QProxyStyle {
 public:
  // Grows in the order of painting until a test clears it, so the same section appears again for
  // each repaint.
  QStringList texts;

  // The base class declares this const, hence the cast to record the text. It works because the
  // tests create the style as a non-const object. The real drawing still goes to the base style,
  // so the picture does not change.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_HeaderLabel)
      if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
        const_cast<DrawnHeaderTexts*>(this)->texts.append(header->text);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// A tree of karaoke files: the chosen folder's own file first, then those of A and B.
void makeKaraokeTree(const fs::path& root) {
  const fs::path fixtures = MELVORIN_FIXTURES_DIR;
  fs::create_directories(root / "A");
  fs::create_directories(root / "B");
  fs::copy_file(fixtures / "twinkle.kar", root / "root.kar");
  fs::copy_file(fixtures / "Negra_Sombra.kar", root / "A" / "negra.kar");
  fs::copy_file(fixtures / "twinkle.kar", root / "B" / "twinkle.kar");
  // A scan has to pass this file by: the tests count three rows after it, not four.
  std::ofstream(root / "notes.txt") << "not a song";
}

class MainWindowTest : public ::testing::Test {
 protected:
  // Ends the program while the dialogs, the launcher and the folders handed to it still exist. The
  // order of the members gives the same result, as the last one declared is destroyed first; a new
  // member that the program uses belongs above it.
  void TearDown() override { program.reset(); }

  // The path stays the same for the whole test, so a second start() reads what the first program
  // saved. The tests of a restart rest on this, and the journal's path works the same way.
  std::string settingsPath() const { return (config.path() / "prop.dat").string(); }
  std::string journalPath() const { return (config.path() / "state" / "rename-journal").string(); }
  OutputDevices devices() { return {.launcher = &launcher, .renameJournal = journalPath()}; }

  // Call program.reset() before a second start: the assignment builds the new program before it
  // destroys the old one, so both would otherwise live at once on the same settings file.
  void start() {
    program = std::make_unique<Program>(settingsPath(), dialogs, "/home/test", devices());
    program->show();
    activateMain();
  }

  // The first activation does the rest of the start, such as the wizard and the message about a
  // damaged settings file. The events are processed once more so that what the activation posted
  // is done before a test looks. A failed ASSERT here leaves only this helper; the test goes on.
  void activateMain() {
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    QApplication::processEvents();
  }

  TForm4& main() { return program->mainWindow(); }
  QTableView& grid() { return *main().findChild<QTableView*>(QStringLiteral("StringGrid1")); }
  // This and the next two helpers count as the table does: row 0 holds the headers and column 0
  // the numbers. The view keeps both in its header sections, so its own counting is one behind:
  // cell(1, 1) is model index (0, 0), and number(2) is vertical section 1.
  QString header(int tableColumn) {
    return grid().model()->headerData(tableColumn - 1, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  QString number(int tableRow) {
    return grid().model()->headerData(tableRow - 1, Qt::Vertical, Qt::DisplayRole).toString();
  }
  QString cell(int tableColumn, int tableRow) {
    return grid().model()->index(tableRow - 1, tableColumn - 1).data().toString();
  }
  // trigger() does nothing on a disabled action, so a command that is off passes silently here and
  // shows only in the checks that follow.
  void run(const char* name) { main().command(QString::fromLatin1(name))->trigger(); }
  // Names such as "Button2" occur in several windows, so the search has to start at the window
  // that is meant. An unknown name gives null, which the help test uses to tell a tool button from
  // a menu item.
  QAbstractButton* button(QWidget& window, const char* name) {
    return window.findChild<QAbstractButton*>(QString::fromLatin1(name));
  }

  // Opens a list over a modified table: the save question first, answered "Нет".
  void openListGivingUpTheChanges() {
    // Works only while the table is modified, because otherwise no question appears. Queue the
    // chooser's answer before the call: the click on "Нет" goes straight on to the open, and an
    // empty queue would cancel it.
    run("N8");
    ASSERT_TRUE(program->question().isVisible());
    EXPECT_EQ(program->question().mode(), QuestionMode::BeforeOpen);
    button(program->question(), "Button2")->click();
  }

  // Starts the program and scans the karaoke tree through the menu.
  void startAndScan() {
    // The folder answer is queued before the command, as the scan takes it at once and has filled
    // the table when run() returns. Call it on an empty songs folder: copy_file throws when its
    // target exists.
    start();
    program->wizard().hide();
    makeKaraokeTree(songs.path());
    dialogs.folderAnswers.push_back(songs.path().string());
    run("N4");
  }

  test::TempFolder config;
  test::TempFolder songs;
  FakeUserDialogs dialogs;
  test::FakeDesktopLauncher launcher;
  std::unique_ptr<Program> program;
};

TEST_F(MainWindowTest, StartShowsEmptyStateAndTheWizardOnce) {
  start();
  EXPECT_TRUE(program->wizard().isVisible());
  EXPECT_FALSE(grid().isVisible());
  EXPECT_EQ(main().statusText(), q("Выполните одно из действий, чтобы поместить Ваши караоке файлы в таблицу."));
  // Saving and marking need a table, so they are off at the start, while the commands that bring
  // files in are on.
  EXPECT_FALSE(main().command("N29")->isEnabled());
  EXPECT_FALSE(main().command("ToolButton25")->isEnabled());
  EXPECT_TRUE(main().command("N4")->isEnabled());
  EXPECT_TRUE(main().command("ToolButton2")->isEnabled());
  EXPECT_TRUE(dialogs.messages.empty());  // a first start without prop.dat is normal

  button(program->wizard(), "Button3")->click();
  EXPECT_FALSE(program->wizard().isVisible());
  // The wizard belongs to the first activation only; coming back to the window must not bring it
  // up again.
  activateMain();
  EXPECT_FALSE(program->wizard().isVisible());
  EXPECT_FALSE(fs::exists(settingsPath()));  // "Отмена" saves nothing
}

TEST_F(MainWindowTest, CaptionBoxesShowTheirBuiltInTextsUntilAFileSaysNoItem) {
  auto captions = [this] {
    // Both forms have a "ComboBox1", so each search starts at its own form rather than at the main
    // window.
    auto text = [](QWidget& window) {
      return window.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
    };
    TForm10& general = *main().findChild<TForm10*>();
    return QStringList{text(general), general.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->currentText(),
                       text(*main().findChild<TForm9*>())};
  };
  start();  // no prop.dat
  EXPECT_EQ(captions(), (QStringList{q("Коллекция"), q("Made in Earth"), q("Made in Earth")}));
  run("N16");
  program.reset();
  start();  // the saved file holds "no item" for each
  // An empty currentText is what QComboBox gives when no item is chosen. A missing settings file
  // and a saved "no item" therefore lead to different captions, and the second must not fall back
  // to the built-in texts.
  EXPECT_EQ(captions(), (QStringList{QString(), QString(), QString()}));
}

TEST_F(MainWindowTest, AListGivenAtStartIsOpenedInPlaceOfTheWizard) {
  const std::string list = (songs.path() / "given.mlv").string();
  // The first number counts the header row as well, though the file carries no header texts: 3
  // stands for two rows of songs. The second is the number of columns. The "V 2" in the second
  // row's first cell is its mark, which has to survive the opening.
  test::writeBytes(list,
                   "Melvorin file..\r\n3\r\n10\r\n1\r\na.kar\r\n/m/\r\n\r\n\r\n\r\n\r\n1\r\n\r\n\r\n\r\n"
                   "V 2\r\nb.kar\r\n/m/\r\n\r\n\r\n\r\n\r\n2\r\n\r\n\r\n\r\nRussia\r\n");
  program = std::make_unique<Program>(settingsPath(), dialogs, "/home/test", devices());
  // start() cannot be used here: it shows and activates the window at once, and the list has to be
  // named before that first activation.
  main().openAtFirstActivation(list);
  program->show();
  activateMain();
  EXPECT_FALSE(program->wizard().isVisible());
  EXPECT_TRUE(dialogs.openFilters.empty());
  EXPECT_TRUE(grid().isVisible());
  ASSERT_EQ(grid().model()->rowCount(), 2);
  EXPECT_EQ(number(2), "V 2");
  EXPECT_EQ(cell(1, 2), "b.kar");
  // The list was taken by the first activation, so a later one brings neither the wizard nor a
  // second opening.
  activateMain();
  EXPECT_FALSE(program->wizard().isVisible());

  // A file that cannot be opened gives its message, and the start goes on as without it.
  program.reset();
  program = std::make_unique<Program>(settingsPath(), dialogs, "/home/test", devices());
  main().openAtFirstActivation((songs.path() / "absent.mlv").string());
  program->show();
  activateMain();
  // The absent file costs one message, and then the wizard comes up as on a start without a list.
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(program->wizard().isVisible());
  EXPECT_FALSE(grid().isVisible());
}

TEST_F(MainWindowTest, DamagedSettingsFileIsReportedAtTheFirstActivation) {
  // Wrong kind: reported, the start goes on. Ended early: reported, and the wizard and the refresh wait
  // for the next activation.
  struct Case {
    std::string bytes;
    bool wizardAtFirst;
  };
  for (const Case& c : {Case{"\xF9", true}, Case{"\xFA", false}}) {
    std::ofstream(settingsPath(), std::ios::binary) << c.bytes;
    dialogs.messages.clear();
    start();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(program->wizard().isVisible(), c.wizardAtFirst);
    // Called directly, this stands for the next activation. In both cases the wizard is up
    // afterwards, and the count of messages is still 1: the damaged file is not reported a second
    // time.
    main().activationRefresh();
    EXPECT_TRUE(program->wizard().isVisible());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    program.reset();
  }
}

TEST_F(MainWindowTest, WizardRunsTheChosenCommandAndItsCloseBoxSavesSettings) {
  start();
  TForm1& wizard = program->wizard();
  // The choices are taken by position: the second opens a list, the first starts a new scan. No
  // answer is queued for either chooser, so each one is cancelled and only the question it asked
  // is recorded.
  wizard.findChildren<QRadioButton*>().at(1)->setChecked(true);
  button(wizard, "Button2")->click();
  EXPECT_FALSE(wizard.isVisible());
  ASSERT_EQ(dialogs.openFilters.size(), 1u);
  EXPECT_EQ(dialogs.openFilters[0], "Файлы списка (Melvorin) (*.mlv);;Все файлы (*)");

  wizard.show();
  wizard.findChildren<QRadioButton*>().at(0)->setChecked(true);
  button(wizard, "Button2")->click();
  EXPECT_EQ(dialogs.folderStarts.size(), 1u);  // the new scan asked for a folder
  // A cancelled folder choice still counts as a scan, and a counter of 1 changes the status line
  // from the invitation to the text for an empty result.
  EXPECT_EQ(main().tableState().scanCounter, 1);
  EXPECT_EQ(main().statusText(), q("В таблицу не помешено ни одного файла."));

  wizard.show();
  // The close box saves the settings, while "Отмена" in the start test leaves no file behind. The
  // main window must stay open in both cases.
  wizard.close();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_TRUE(fs::exists(settingsPath()));
  EXPECT_TRUE(main().isVisible());
}

TEST_F(MainWindowTest, ScanFillsTheGridInWalkOrder) {
  startAndScan();
  EXPECT_TRUE(grid().isVisible());
  ASSERT_EQ(grid().model()->rowCount(), 3);
  EXPECT_EQ(main().statusText(), q("Обработано и помещено в таблицу 3 файла(ов)"));
  EXPECT_EQ(cell(1, 1), "root.kar");
  EXPECT_EQ(cell(1, 2), "negra.kar");
  EXPECT_EQ(cell(1, 3), "twinkle.kar");
  // Folder cells end with a slash, so a folder and a file name can be joined as they stand.
  EXPECT_TRUE(cell(2, 2).endsWith(QStringLiteral("/A/")));
  EXPECT_EQ(number(3), "3");
  EXPECT_EQ(header(1), q("Имя файла"));
  EXPECT_EQ(header(9), q("Время"));
  EXPECT_TRUE(main().command("N29")->isEnabled());
  EXPECT_TRUE(main().command("ToolButton25")->isEnabled());
  EXPECT_EQ(program->settings().lastScanFolder, fileNameToCp1251(songs.path().string()));
  // The progress bar takes the status bar's place during a pass; both have to be back as they were
  // when the scan ends.
  EXPECT_FALSE(main().findChild<QWidget*>(QStringLiteral("ProgressBar1"))->isVisible());
  EXPECT_TRUE(main().findChild<QWidget*>(QStringLiteral("StatusBar1"))->isVisible());
}

TEST_F(MainWindowTest, AScanGivesTheTableTheShellsRowsAndTheWidthsOfTheWholeTable) {
  start();
  program->wizard().hide();
  // Folders of more than one batch of files, so that the rows are made by several readers.
  const fs::path fixtures = MELVORIN_FIXTURES_DIR;
  // Each of the three folders gets 100 files, and 0 to 16 leading letters vary both the width and
  // the sort order of the names. The long name added below is file 301 and sorts last in its
  // folder, so widths taken from an early part of the rows would miss it.
  for (int i = 0; i < 300; ++i) {
    const fs::path file = songs.path() / ("folder " + std::to_string(i % 3)) /
                          (std::string(i % 17, 'w') + "song " + std::to_string(i) + ".kar");
    fs::create_directories(file.parent_path());
    fs::copy_file(fixtures / (i % 2 == 0 ? "twinkle.kar" : "Negra_Sombra.kar"), file);
  }
  fs::copy_file(fixtures / "twinkle.kar", songs.path() / "folder 2" / "zz the widest name of all, in the last row.kar");
  dialogs.folderAnswers.push_back(songs.path().string());
  run("N4");
  const std::string list = config.file("shell.mlv");
  // The shell scans the same folder on its own, which gives a second result to compare with. Its
  // rows count from 0 and the table's from 1, hence the -1 in the loop.
  ASSERT_EQ(test::runCli({"scan", songs.path().string(), "-o", list}).status, cli::kExitOk);
  const std::vector<SongRow> shell = readListFile(list, systemFileSystem(), FileSource::AnyFile);
  const SongTable& table = main().table();
  ASSERT_EQ(table.rowCount(), 301);
  ASSERT_EQ(shell.size(), 301u);
  // Cell by cell; the window writes the date in the system's short form, the shell in figures.
  for (int row = 1; row <= table.rowCount(); ++row)
    for (int column = 0; column < kColumnCount; ++column) {
      if (column == kDateColumn) continue;
      EXPECT_EQ(table.cell(column, row), shell[static_cast<std::size_t>(row) - 1].cells[column])
          << row << ", " << column;
    }

  QHeaderView& columns = *grid().horizontalHeader();
  std::vector<int> scanned;
  for (int section = 0; section < columns.count(); ++section) scanned.push_back(columns.sectionSize(section));
  // The same text written again: the table measures every cell itself at the next refresh.
  ASSERT_TRUE(table.measuredRows());
  // An equal text still counts as a change: setCell drops the measurements that came with the
  // scanned rows. The next refresh has to measure the whole table, and both ways must give the
  // same widths.
  main().table().setCell(kTitleColumn, 1, std::string(table.cell(kTitleColumn, 1)));
  ASSERT_FALSE(table.measuredRows());
  main().activationRefresh();
  std::vector<int> measuredWhole;
  for (int section = 0; section < columns.count(); ++section) measuredWhole.push_back(columns.sectionSize(section));
  EXPECT_EQ(scanned, measuredWhole);
  EXPECT_GT(scanned[0], columns.fontMetrics().horizontalAdvance(QStringLiteral("zz the widest name of all")));
}

TEST_F(MainWindowTest, TheRowsABigFillReplacedAreFreedOnceTheNewOnesArePainted) {
  start();
  program->wizard().hide();
  std::vector<SongRow> rows(SongTable::kRowsPerThread);
  // The first fill copies the vector so that the second can move it. The second then replaces a
  // table already large enough for its old rows to be kept for a while instead of being freed
  // within the fill.
  main().table().fill(rows, FillMarks::None);
  main().table().fill(std::move(rows), FillMarks::None);
  main().tableState().tableShown = true;
  main().activationRefresh();
  ASSERT_TRUE(main().table().holdsReplacedRows());
  // repaint() paints before it returns, but the old rows are looked for only after
  // processEvents(), which lets work queued by the painting run.
  grid().viewport()->repaint();
  QApplication::processEvents();
  EXPECT_FALSE(main().table().holdsReplacedRows());
}

TEST_F(MainWindowTest, MarksByDoubleClickMarkAllAndInvert) {
  startAndScan();
  const QRect second = grid().visualRect(grid().model()->index(1, 0));
  // The test library takes its first double click for two single ones: one click first.
  QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(number(2), "V 2");
  QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(number(2), "2");
  // A height of 27 falls on the second row, as the changed number shows. A double click on the
  // number marks its row just like one on a cell.
  QTest::mouseDClick(grid().verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 27));
  EXPECT_EQ(number(2), "V 2");
  main().table().unmark(2);

  // One row is marked beforehand to show that "mark all" sets marks and does not flip them: row 1
  // has to stay "V 1". The inversion below starts from the same state and must turn that row off.
  main().table().mark(1);
  run("N25");  // mark all
  EXPECT_EQ(number(1), "V 1");
  EXPECT_EQ(number(3), "V 3");
  // The tool button and the check box tell the same state and have to change together, whichever
  // command made the change.
  EXPECT_TRUE(main().command("ToolButton25")->isChecked());
  EXPECT_TRUE(main().findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
  button(main(), "ToolButton25")->click();  // and off again
  EXPECT_EQ(number(1), "1");
  EXPECT_FALSE(main().command("ToolButton25")->isChecked());

  main().table().mark(1);
  run("N56");  // invert
  EXPECT_EQ(number(1), "1");
  EXPECT_EQ(number(2), "V 2");
  EXPECT_EQ(number(3), "V 3");
}

TEST_F(MainWindowTest, AddRowInsertsBeforeTheCurrentRowAndRefreshRenumbers) {
  startAndScan();
  // The mark is set on the last row so that it has to move: the new row pushes it from 3 to 4, and
  // the refresh then writes "V 4".
  main().table().mark(3);
  // Model row 1 is table row 2, so the empty row appears as row 2 and "negra.kar" moves down to
  // row 3.
  grid().setCurrentIndex(grid().model()->index(1, 0));
  run("N19");
  ASSERT_EQ(grid().model()->rowCount(), 4);
  EXPECT_EQ(cell(1, 2), "");
  EXPECT_EQ(cell(1, 3), "negra.kar");
  main().table().writeBack();  // as on leaving the window
  main().activationRefresh();
  EXPECT_EQ(number(2), "2");
  EXPECT_EQ(number(4), "V 4");
  EXPECT_EQ(main().statusText(), q("Обработано и помещено в таблицу 4 файла(ов)"));
}

TEST_F(MainWindowTest, RefreshKeepsSortedHeadersAndKeysTakeIndicatorsOff) {
  startAndScan();
  main().table().setCell(kFileNameColumn, 0, utf8ToCp1251("Имя файла*"));
  main().activationRefresh();
  EXPECT_EQ(header(1), q("Имя файла*"));
  // Cleared first, so that the true value below can only come from the key. A key in the grid
  // counts as a change and takes the star off, while the refresh just above kept it.
  main().tableState().modified = false;
  QTest::keyClick(&grid(), Qt::Key_Down);
  EXPECT_EQ(header(1), q("Имя файла"));
  EXPECT_TRUE(main().tableState().modified);
}

TEST_F(MainWindowTest, ColumnWidthsFollowTheWidthMode) {
  startAndScan();
  QHeaderView& columns = *grid().horizontalHeader();
  // Mode 0 gives the fixed widths. Column 0 of the table is the view's vertical header, so its
  // width is read there, and horizontal section 0 is table column 1.
  program->settings().columnWidthMode = 0;
  main().activationRefresh();
  EXPECT_EQ(columns.sectionSize(0), 90);
  EXPECT_EQ(columns.sectionSize(8), 101);
  EXPECT_EQ(grid().verticalHeader()->width(), 40);

  program->settings().columnWidthMode = 1;
  // Ten different values show which width lands where: 30 goes to the vertical header, 31 to
  // section 0 and 39 to section 8. A shift by one column would show at once.
  program->settings().storedColumnWidths = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
  main().activationRefresh();
  EXPECT_EQ(columns.sectionSize(0), 31);
  EXPECT_EQ(columns.sectionSize(8), 39);
  EXPECT_EQ(grid().verticalHeader()->width(), 30);

  program->settings().columnWidthMode = 2;
  main().activationRefresh();
  const QFontMetrics metrics = grid().fontMetrics();
  EXPECT_GE(columns.sectionSize(2), metrics.horizontalAdvance(q("Исполнитель и/или название песни")));
  EXPECT_EQ(grid().verticalHeader()->width(), 30);  // column 0 stays as it is

  // A fresh profile has stored no widths: the fixed ones, and column 0 keeps its width afterwards.
  program->settings().columnWidthMode = 1;
  // Stored widths of zero count as "none stored" and must not collapse the columns. The 40 that
  // column 0 receives here is also what mode 2 leaves in place afterwards, just as it left the 30
  // before.
  program->settings().storedColumnWidths = {};
  main().activationRefresh();
  EXPECT_EQ(columns.sectionSize(2), 190);
  EXPECT_EQ(grid().verticalHeader()->width(), 40);
  program->settings().columnWidthMode = 2;
  main().activationRefresh();
  EXPECT_EQ(grid().verticalHeader()->width(), 40);
}

TEST_F(MainWindowTest, HeadersWiderThanTheirColumnEndInAnEllipsis) {
  startAndScan();
  program->settings().columnWidthMode = 0;
  main().activationRefresh();
  QHeaderView& columns = *grid().horizontalHeader();
  // The narrow width is set after the refresh, because a refresh in mode 0 would put the fixed
  // width back.
  columns.resizeSection(kTitleColumn - 1, 80);
  DrawnHeaderTexts drawn;
  columns.setStyle(&drawn);
  columns.viewport()->repaint();
  // setStyle() does not take ownership, and the header outlives this local style. Taking it off
  // before the end of the test keeps the header from drawing with a destroyed object.
  columns.setStyle(nullptr);
  // The model still holds the full title; only the text passed to the style shows whether the view
  // shortened it. The drawn sections begin with table column 1, hence the -1 in the two lookups.
  ASSERT_GE(drawn.texts.size(), kTitleColumn);
  EXPECT_EQ(drawn.texts[kFileNameColumn - 1], q("Имя файла"));
  const QString title = drawn.texts[kTitleColumn - 1];
  EXPECT_TRUE(title.startsWith(q("Исп")) && title.endsWith(QChar(0x2026))) << title.toStdString();
  EXPECT_LE(columns.fontMetrics().horizontalAdvance(title), 80);
}

TEST(QtDateTimeTexts, LongTimeGoesWithoutItsZone) {
  struct Case {
    const char* format;
    const char* expected;
  };
  // The blank beside a dropped zone goes with it, at either end: "t HH:mm:ss" gives "HH:mm:ss".
  // Quoted parts such as 'min' come through untouched, and a format without a zone stays as it is.
  for (const Case& c :
       {Case{"HH:mm:ss t", "HH:mm:ss"}, Case{"h:mm:ss AP tttt", "h:mm:ss AP"}, Case{"t HH:mm:ss", "HH:mm:ss"},
        Case{"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min' ss 's'"}, Case{"HH:mm:ss", "HH:mm:ss"}})
    EXPECT_EQ(withoutTimeZone(q(c.format)), q(c.expected)) << c.format;
  const std::string shown = QtDateTimeTexts().time(std::time(nullptr));
  EXPECT_EQ(shown.find("UTC"), std::string::npos) << shown;
  EXPECT_FALSE(shown.empty());
}

TEST_F(MainWindowTest, ClosingAHiddenTableEndsWithoutQuestion) {
  start();
  QSignalSpy ended(&main(), &TForm4::programEnded);
  // The table counts as modified from the start, but it is hidden, so the program ends without
  // asking and still saves its settings.
  run("N16");
  EXPECT_EQ(ended.count(), 1);
  EXPECT_FALSE(program->question().isVisible());
  EXPECT_TRUE(fs::exists(settingsPath()));
}

TEST_F(MainWindowTest, CloseQuestionPaths) {
  startAndScan();
  QSignalSpy ended(&main(), &TForm4::programEnded);
  TForm12& question = program->question();

  main().close();
  ASSERT_TRUE(question.isVisible());
  EXPECT_EQ(question.mode(), QuestionMode::Close);
  // The first of three closes in one run. The counter of ended programs must stay at 0 until the
  // last of them, so each earlier path is checked for not ending anything.
  button(question, "Button3")->click();  // "Отмена"
  EXPECT_FALSE(question.isVisible());
  EXPECT_TRUE(main().isVisible());

  main().close();
  // The queue of save answers is empty, so the chooser is cancelled. A yes without a saved list
  // must not close the program, since the rows would be lost.
  button(question, "Button1")->click();  // "Да", then the save dialog is cancelled
  EXPECT_EQ(dialogs.saveFilters.size(), 1u);
  EXPECT_EQ(ended.count(), 0);
  EXPECT_TRUE(main().isVisible());

  const std::string list = (songs.path() / "saved.mlv").string();
  // With a path to save to, the same answer writes the list first and then ends the program, which
  // saves the settings on its way out.
  dialogs.saveAnswers.push_back(list);
  main().close();
  button(question, "Button1")->click();
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(fs::exists(list));
  EXPECT_TRUE(fs::exists(settingsPath()));
}

TEST_F(MainWindowTest, CloseQuestionNoEndsWithoutSaving) {
  startAndScan();
  QSignalSpy ended(&main(), &TForm4::programEnded);
  main().close();
  button(program->question(), "Button2")->click();  // "Нет"
  EXPECT_EQ(ended.count(), 1);
  // "Нет" must not even ask for a file name.
  EXPECT_TRUE(dialogs.saveFilters.empty());
}

TEST_F(MainWindowTest, NewScanOverAModifiedTableAsksFirst) {
  startAndScan();
  TForm12& question = program->question();
  test::TempFolder empty;
  run("N4");
  ASSERT_TRUE(question.isVisible());
  EXPECT_EQ(question.mode(), QuestionMode::BeforeScan);
  // The one recorded chooser is that of the first scan: no folder is asked for until the question
  // has been answered.
  EXPECT_EQ(dialogs.folderStarts.size(), 1u);

  dialogs.folderAnswers.push_back(empty.path().string());
  button(question, "Button2")->click();  // "Нет": scan at once
  EXPECT_FALSE(question.isVisible());
  // The question falls back to its close mode after each answer, so that a later close does not go
  // on into a scan.
  EXPECT_EQ(question.mode(), QuestionMode::Close);
  EXPECT_EQ(dialogs.folderStarts.size(), 2u);
  // An empty folder replaces the earlier three rows with none. The grid is hidden again and saving
  // is switched off, as on a fresh start.
  EXPECT_FALSE(grid().isVisible());
  EXPECT_EQ(main().statusText(), q("В таблицу не помешено ни одного файла."));
  EXPECT_FALSE(main().command("N29")->isEnabled());
}

TEST_F(MainWindowTest, OpeningAListOverAModifiedTableAsksFirstAndGivesNothingUpUnsaved) {
  startAndScan();
  TForm12& question = program->question();
  // An edit that exists nowhere on disk, so the checks below can tell whether the old table
  // survived each answer and whether the save wrote it.
  main().table().setCell(kTitleColumn, 1, "Edited");
  run("N8");
  ASSERT_TRUE(question.isVisible());
  EXPECT_EQ(question.mode(), QuestionMode::BeforeOpen);
  EXPECT_TRUE(dialogs.openFilters.empty()) << "no chooser before the answer";
  button(question, "Button3")->click();  // "Отмена"
  EXPECT_FALSE(question.isVisible());
  EXPECT_TRUE(dialogs.openFilters.empty());

  run("N8");
  // An explicit "cancel" for the save chooser. Since nothing was saved the open must not go on: no
  // open chooser appears, and both the edit and the modified flag stay.
  dialogs.saveAnswers.push_back(std::nullopt);
  button(question, "Button1")->click();  // "Да", but the save is cancelled: the table stays
  EXPECT_TRUE(dialogs.openFilters.empty());
  EXPECT_EQ(cell(kTitleColumn, 1), "Edited");
  EXPECT_TRUE(main().tableState().modified);

  const std::string saved = (songs.path() / "saved.mlv").string();
  const std::string other = (songs.path() / "other.mlv").string();
  SongTable otherTable;
  otherTable.fill({SongRow{RowCells{{}, "x.kar", "/x/"}, {}}}, FillMarks::None);
  writeListFile(other, otherTable, systemFileSystem());
  auto* information = main().findChild<QLabel*>(QStringLiteral("Label3"));
  // A report about the old table is put up by hand, so that its removal can be seen once the other
  // list is open.
  information->setText(q("Переименовано 1 файла(ов)"));
  run("N8");
  // Both answers are queued before the click, because one click runs the save and then the open.
  // Swapped lists would show in the checks: "Edited" belongs to the first file and "x.kar" to the
  // second.
  dialogs.saveAnswers.push_back(saved);
  dialogs.openAnswers.push_back(other);
  button(question, "Button1")->click();  // "Да": saved, then opened
  EXPECT_EQ(information->text(), QString()) << "it told of the table before";
  EXPECT_EQ(readListFile(saved, systemFileSystem()).at(0).cells[kTitleColumn], "Edited");
  ASSERT_EQ(grid().model()->rowCount(), 1);
  EXPECT_EQ(cell(1, 1), "x.kar");
}

TEST_F(MainWindowTest, UpdateOfAnOpenedListOffersTheRowsFolderAndCountsTheRowsOutsideIt) {
  startAndScan();
  const std::string list = (songs.path() / "songs.mlv").string();
  dialogs.saveAnswers.push_back(list);
  run("N29");
  // Points away from the songs on purpose: the folder offered for the update then has to come from
  // the rows of the opened list and not from the last scan.
  program->settings().lastScanFolder = "/elsewhere";
  dialogs.openAnswers.push_back(list);
  run("N8");
  ASSERT_EQ(grid().model()->rowCount(), 3);

  dialogs.folderAnswers.push_back((songs.path() / "A").string());
  run("N59");
  EXPECT_EQ(dialogs.folderStarts.back(), songs.path().string()) << "the folder the rows share";
  // Folder A holds only "negra.kar", which has not changed: one row kept. The rows of the root
  // folder and of B lie outside the chosen folder and are counted, not removed.
  EXPECT_EQ(main().statusText(), q("Обновлено: оставлено 1, обновлено 0, добавлено 0, удалено 0, вне папки: 2."));
}

TEST_F(MainWindowTest, UpdateKeepsTheEditsAsksNoQuestionAndReportsInTheStatusLine) {
  start();
  EXPECT_FALSE(main().command("N59")->isEnabled()) << "no table yet";
  program->wizard().hide();
  makeKaraokeTree(songs.path());
  dialogs.folderAnswers.push_back(songs.path().string());
  run("N4");
  EXPECT_TRUE(main().command("ToolButton27")->isEnabled());
  EXPECT_EQ(main().command("N59")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
  main().table().setCell(kTitleColumn, 1, "Edited");
  // The scan set the flag; clearing it shows further down that a cancelled update leaves it alone
  // and a finished one sets it.
  main().tableState().modified = false;
  // One file goes and another comes, so the table stays at three rows: two kept, one removed, one
  // added. The row count alone would not show the update; the cells and the report do.
  fs::remove(songs.path() / "B" / "twinkle.kar");
  fs::copy_file(fs::path(MELVORIN_FIXTURES_DIR) / "twinkle.kar", songs.path() / "B" / "new.kar");

  dialogs.folderAnswers.push_back(std::nullopt);
  run("ToolButton27");
  EXPECT_EQ(grid().model()->rowCount(), 3) << "a cancelled choice changes nothing";
  EXPECT_FALSE(main().tableState().modified);

  dialogs.folderAnswers.push_back(songs.path().string());
  run("N59");
  EXPECT_FALSE(program->question().isVisible());
  EXPECT_EQ(dialogs.folderStarts.back(), songs.path().string());
  EXPECT_TRUE(main().tableState().modified);
  ASSERT_EQ(grid().model()->rowCount(), 3);
  // The edited title belongs to a file that is still there, so the update must not read it again
  // from the file.
  EXPECT_EQ(cell(3, 1), "Edited");
  EXPECT_EQ(cell(1, 2), "negra.kar");
  EXPECT_EQ(cell(1, 3), "new.kar");
  const QString report = q("Обновлено: оставлено 2, обновлено 0, добавлено 1, удалено 1.");
  EXPECT_EQ(main().statusText(), report);
  EXPECT_FALSE(main().findChild<QWidget*>(QStringLiteral("ProgressBar1"))->isVisible());
  // An activation refreshes the table and would normally write the count of rows into the status
  // line; the update's report has to outlast it.
  activateMain();
  EXPECT_EQ(main().statusText(), report) << "until a scan, an open or an import";
}

TEST_F(MainWindowTest, DuplicateSearchCopiesAndRescansTheDestinationAfterTheQuestion) {
  startAndScan();
  const fs::path destination = songs.path() / "Разные";
  program->settings().duplicatesTargetFolder = fileNameToCp1251(destination.string());
  run("N49");
  TForm16& search = program->duplicateSearch();
  ASSERT_TRUE(search.isVisible());
  // At 0 no two files are taken for the same one, so all three are copied, even the two made from
  // the same fixture.
  search.findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(0);  // every file is different
  button(search, "Button2")->click();
  EXPECT_FALSE(search.isVisible());
  EXPECT_TRUE(fs::exists(destination / "root.kar"));
  EXPECT_TRUE(fs::exists(destination / "negra.kar"));
  EXPECT_TRUE(fs::exists(destination / "twinkle.kar"));

  // The scanned table holds changes: the question comes first; "Нет" scans the destination at once.
  TForm12& question = program->question();
  ASSERT_TRUE(question.isVisible());
  EXPECT_EQ(question.mode(), QuestionMode::BeforeScan);
  button(question, "Button2")->click();
  // The one chooser was that of the first scan. The rescan knows its folder already and goes there
  // as soon as the question is answered.
  EXPECT_EQ(dialogs.folderStarts.size(), 1u) << "no folder chooser for the rescan";
  ASSERT_EQ(grid().model()->rowCount(), 3);
  // The folder cell carries a closing slash and the remembered scan folder does not, though both
  // name the same place.
  EXPECT_EQ(cell(2, 1), QString::fromStdString(destination.string() + "/"));
  EXPECT_EQ(program->settings().lastScanFolder, fileNameToCp1251(destination.string()));
}

TEST_F(MainWindowTest, ADuplicateDestinationThatCannotBeMadeIsToldThroughTheCommandEntry) {
  startAndScan();
  QLabel& errorLabel = *main().findChild<QLabel*>(QStringLiteral("Label1"));
  errorLabel.setText(q("Ошибка!!!!"));  // left by an earlier command
  // The parent folder "none" does not exist either, and only the last level would be made, so the
  // attempt fails with ENOENT.
  const std::string destination = (songs.path() / "none" / "new").string();
  program->settings().duplicatesTargetFolder = fileNameToCp1251(destination);
  run("N49");
  TForm16& search = program->duplicateSearch();
  search.findChild<QSlider*>(QStringLiteral("TrackBar1"))->setValue(0);  // every file is different
  button(search, "Button2")->click();
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{destination + ": " + systemErrorText(ENOENT)});
  // Entering the command clears the label of an earlier failure. This failure is told by a
  // message, and the search window stays open.
  EXPECT_EQ(errorLabel.text(), QString());
  EXPECT_TRUE(search.isVisible());
}

TEST_F(MainWindowTest, TheWindowsCommandsReachTheDiskThroughTheGivenFileSystem) {
  test::FailingFileSystem disk;
  // Built by hand because start() passes no file system. Everything else works on the real disk;
  // only the path put into `failing` below refuses.
  program = std::make_unique<Program>(settingsPath(), dialogs, "/home/test",
                                      OutputDevices{.launcher = &launcher, .files = &disk});
  program->show();
  activateMain();
  program->wizard().hide();
  makeKaraokeTree(songs.path());
  dialogs.folderAnswers.push_back(songs.path().string());
  run("N4");
  ASSERT_EQ(grid().model()->rowCount(), 3);

  const std::string list = (songs.path() / "songs.mlv").string();
  disk.failing.insert(list);
  dialogs.saveAnswers.push_back(list);
  run("N29");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find(fileNameToCp1251(list)), std::string::npos);
  EXPECT_FALSE(fs::exists(list));
  EXPECT_TRUE(main().tableState().modified) << "the close still asks to save";
  // A path that could not be written must not be remembered: the next save would go there without
  // asking. With the modified flag kept as well, the failed save leaves no trace in the state.
  EXPECT_TRUE(main().tableState().knownListPath.empty());
}

TEST_F(MainWindowTest, SaveAndOpenThroughTheCommands) {
  startAndScan();
  main().table().mark(2);
  const std::string list = (songs.path() / "songs.mlv").string();
  dialogs.saveAnswers.push_back(list);
  run("N29");
  ASSERT_TRUE(fs::exists(list));
  EXPECT_FALSE(main().tableState().modified);
  EXPECT_EQ(dialogs.saveSuffixes.at(0), "mlv");
  EXPECT_EQ(dialogs.saveFilters.at(0), "Файлы списка (Melvorin) (*.mlv)");
  // The second save goes to the name learned from the first, so the number of choosers stays at
  // one.
  run("N29");
  EXPECT_EQ(dialogs.saveFilters.size(), 1u);  // the known name is used

  // A scan of one folder, then the saved list again.
  dialogs.folderAnswers.push_back((songs.path() / "A").string());
  // The save cleared the modified flag, so this scan asks nothing. It sets the flag again itself,
  // which the helper below needs for its question to appear.
  run("N4");
  ASSERT_EQ(grid().model()->rowCount(), 1);
  dialogs.openAnswers.push_back(list);
  openListGivingUpTheChanges();
  ASSERT_EQ(grid().model()->rowCount(), 3);
  EXPECT_EQ(number(2), "V 2");
  EXPECT_EQ(cell(1, 3), "twinkle.kar");
  // The name on disk is restored along with the shown cell; the two are kept apart because a cell
  // can be edited before the file is renamed.
  EXPECT_EQ(main().table().diskName(3), "twinkle.kar");
  EXPECT_EQ(grid().currentIndex().row(), 0);

  // A file that is not a list, or whose counts cannot be right, gives its message and leaves the table
  // as it was.
  const QString status = main().statusText();
  // Three ways to be refused: a first line that differs by one dot, a negative number of rows, and
  // a number of columns far beyond the table's. The last two messages name the line of the file.
  const struct {
    const char* bytes;
    const char* message;
  } badFiles[] = {
      {"Melvorin file.\r\n1\r\n10\r\n", "Данный файл не является файлом Melvorin.\n\rЛибо файл поврежден."},
      {"Melvorin file..\r\n-5\r\n10\r\n", "Ошибка в файле списка, строка 2: \"-5\" не может быть числом строк."},
      {"Melvorin file..\r\n3\r\n2000000000\r\nx\r\n",
       "Ошибка в файле списка, строка 3: \"2000000000\" не может быть числом столбцов."},
  };
  const fs::path bad = songs.path() / "bad.mlv";
  for (const auto& badFile : badFiles) {
    std::ofstream(bad, std::ios::binary | std::ios::trunc) << badFile.bytes;
    dialogs.messages.clear();
    dialogs.openAnswers.push_back(bad.string());
    openListGivingUpTheChanges();  // an open leaves the modified flag as it was
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{utf8ToCp1251(badFile.message)});
    EXPECT_EQ(grid().model()->rowCount(), 3);
    EXPECT_FALSE(grid().isHidden());
    EXPECT_EQ(number(2), "V 2");
    EXPECT_EQ(main().statusText(), status);
  }
}

// Clicks the cell and types `text` into it without Enter: the cell editor stays open.
void typeIntoCell(QTableView& grid, int tableColumn, int tableRow, const QString& text) {
  // The click makes the cell current and gives the grid the focus. Call activateMain() first:
  // without an active window no widget has the focus, and the editor cannot be found below.
  const QRect cell = grid.visualRect(grid.model()->index(tableRow - 1, tableColumn - 1));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  // The test library types ASCII only: each character as its own key event. The first key opens the
  // editor and lands in it.
  auto type = [](QWidget* target, QChar character) {
    // The key code is the same for every character, because the editor inserts the text the event
    // carries and not the key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  };
  type(&grid, text.front());
  // The first character has opened the editor and the focus has moved into it, so the rest go
  // straight there. The check stops the typing when no editor opened.
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && grid.isAncestorOf(editor));
  for (const QChar character : text.mid(1)) type(editor, character);
}

TEST_F(MainWindowTest, TextTypedWithoutEnterIsSavedAndComesBack) {
  // The shortcut and the tool button: each writes what the open editor holds.
  for (const char* way : {"Ctrl+S", "ToolButton3"}) {
    startAndScan();
    activateMain();
    const std::string list = (songs.path() / (std::string(way) + ".mlv")).string();
    dialogs.saveAnswers.push_back(list);
    typeIntoCell(grid(), kTitleColumn, 2, q("Сказка"));
    if (std::string(way) == "Ctrl+S")
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    else
      button(main(), way)->click();
    ASSERT_TRUE(fs::exists(list)) << way;
    EXPECT_FALSE(main().tableState().modified) << way;
    // The table is asked and not the view, which shows that the text left the editor before the
    // list was written.
    EXPECT_EQ(main().table().cell(kTitleColumn, 2), utf8ToCp1251("Сказка")) << way;

    // Another scan comes between, so that the word found after the opening can only come from the
    // file.
    dialogs.folderAnswers.push_back((songs.path() / "A").string());
    run("N4");
    ASSERT_EQ(grid().model()->rowCount(), 1);
    dialogs.openAnswers.push_back(list);
    openListGivingUpTheChanges();
    EXPECT_EQ(cell(kTitleColumn, 2), q("Сказка")) << way;
    program.reset();
    // The second pass builds the same tree again, and copying onto files that exist would throw.
    // The folder itself is made anew because remove_all takes it away too.
    fs::remove_all(songs.path());
    fs::create_directories(songs.path());
  }
}

TEST_F(MainWindowTest, CloseQueryTakesTheTextOfTheOpenEditor) {
  startAndScan();
  activateMain();
  const std::string list = (songs.path() / "songs.mlv").string();
  dialogs.saveAnswers.push_back(list);
  run("N29");
  // The starting point matters: the table is saved and unmodified, so a close would pass without a
  // question unless the query first takes the text out of the editor.
  ASSERT_FALSE(main().tableState().modified);
  QSignalSpy ended(&main(), &TForm4::programEnded);

  typeIntoCell(grid(), kFileNameColumn, 1, q("новое.kar"));
  main().close();
  ASSERT_TRUE(program->question().isVisible());
  // No second save answer is queued. The list is written because its path is known from the first
  // save, and the program then ends.
  button(program->question(), "Button1")->click();  // "Да": saved to the known list
  EXPECT_EQ(ended.count(), 1);
  const std::vector<SongRow> rows = readListFile(list, systemFileSystem());
  EXPECT_EQ(rows.at(0).cells[kFileNameColumn], utf8ToCp1251("новое.kar"));
}

TEST_F(MainWindowTest, AFailureStopsTheCommandShowsItsTextAndTheProgramGoesOn) {
  startAndScan();
  // Saving, and opening a list (which holds the window's refresh while it runs).
  for (const char* name : {"N29", "N8"}) {
    dialogs.messages.clear();
    // The next chooser throws this instead of answering, in the middle of the command. The failure
    // is used up by that one choice, so each pass has to set it again.
    dialogs.choiceFailure = Failure::system(EACCES, "/songs.mlv");
    run(name);
    if (program->question().isVisible()) button(program->question(), "Button2")->click();  // the open's
    ASSERT_EQ(dialogs.messages.size(), 1u) << name;
    EXPECT_EQ(dialogs.messages[0], "/songs.mlv: " + systemErrorText(EACCES)) << name;
    EXPECT_TRUE(main().isVisible());
    // Neither command may leave anything half done: the rows and the modified flag are as before,
    // for the save and for the open alike.
    EXPECT_EQ(grid().model()->rowCount(), 3);
    EXPECT_TRUE(main().tableState().modified);
  }
  main().close();  // the window still answers: the close asks its question
  EXPECT_TRUE(program->question().isVisible());
}

TEST_F(MainWindowTest, MarksAndNumbersAreDrawnAfterADoubleClickAndARefresh) {
  startAndScan();
  QHeaderView& numbers = *grid().verticalHeader();
  DrawnHeaderTexts drawn;
  numbers.setStyle(&drawn);
  // Empties the record and then handles the waiting paint events, so the result holds only the
  // sections drawn because of the step just before.
  auto drawnAfterEvents = [&] {
    drawn.texts.clear();
    QApplication::processEvents();
    return drawn.texts;
  };
  // The current row is drawn again when it changes: the click comes first, so that only the mark's
  // notice can draw the row again.
  const QRect second = grid().visualRect(grid().model()->index(1, 0));
  QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, second.center());
  drawnAfterEvents();
  QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(drawnAfterEvents().contains(QStringLiteral("V 2")));

  grid().setCurrentIndex(grid().model()->index(0, 0));
  run("N19");  // a row before the first, unnumbered until the refresh
  // Each section is drawn once, from the top. The new row has no number and the old ones keep
  // theirs, with the mark still as "V 2" although its row is now the third; the refresh below
  // turns it into "V 3".
  EXPECT_EQ(drawnAfterEvents(),
            (QStringList{QString(), QStringLiteral("1"), QStringLiteral("V 2"), QStringLiteral("3")}));
  main().table().writeBack();
  main().activationRefresh();
  EXPECT_EQ(drawnAfterEvents(),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("V 3"), QStringLiteral("4")}));
  // The style is a local object that the header does not own, so it has to be taken off before it
  // is destroyed.
  numbers.setStyle(nullptr);
}

TEST_F(MainWindowTest, PlayMenuToolButtonAndMenuItemPlayTheCurrentRow) {
  startAndScan();
  QMenu& menu = *main().findChild<QMenu*>(QStringLiteral("PopupMenu2"));
  QAction& playFile = *main().command("N35");
  const QRect title = grid().visualRect(grid().model()->index(1, kTitleColumn - 1));
  // The signal stands for a right click on the title in the second row. It makes that cell current
  // and fills the menu in; hiding the menu afterwards does not undo either, so its action can be
  // run.
  emit grid().customContextMenuRequested(title.center());
  menu.hide();
  EXPECT_EQ(grid().currentIndex(), grid().model()->index(1, kTitleColumn - 1));
  EXPECT_TRUE(playFile.isEnabled());
  EXPECT_EQ(playFile.text(), q("Воспроизвести \"negra.kar\""));
  playFile.trigger();
  EXPECT_EQ(launcher.opened, std::vector<std::string>{(songs.path() / "A" / "negra.kar").string()});

  // Over a header there is no row to name, so the item loses its file name and is switched off,
  // while playing the whole table stays possible.
  for (QHeaderView* header : {grid().horizontalHeader(), grid().verticalHeader()}) {
    emit header->customContextMenuRequested(QPoint(5, 5));
    menu.hide();
    EXPECT_FALSE(playFile.isEnabled());
    EXPECT_EQ(playFile.text(), q("Воспроизвести файл"));
    EXPECT_TRUE(main().command("N36")->isEnabled());
  }
  // The tool button and its menu item play the current row whatever the context menu last showed.
  button(main(), "ToolButton17")->click();
  run("N58");
  // One from the context menu, one from the tool button and one from the menu item, all for the
  // same row, although the item of the context menu is disabled by now.
  EXPECT_EQ(launcher.opened.size(), 3u);
  EXPECT_EQ(launcher.opened.back(), launcher.opened.front());

  run("N36");  // three files: one playlist
  EXPECT_TRUE(launcher.opened.back().ends_with(".m3u"));
  // The playlist goes into this run's own temporary folder and not beside the songs.
  EXPECT_EQ(fs::path(launcher.opened.back()).parent_path(), PrivateTemporaryFolder::ofThisRun().path());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, ToolButtonPlaysNothingWithoutACurrentRow) {
  startAndScan();
  // An invalid index takes the current row away while the table stays filled, which separates "no
  // row chosen" from "no table".
  grid().setCurrentIndex({});
  button(main(), "ToolButton17")->click();
  EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(MainWindowTest, HelpAboutAndTheKaraokePopupOpenFromTheirCommands) {
  start();
  // The popup is reached from a label in the wizard, so it has to open while the wizard is still
  // up.
  QLabel& link = *program->wizard().findChild<QLabel*>(QStringLiteral("Label3"));
  QTest::mouseClick(&link, Qt::LeftButton);
  EXPECT_TRUE(program->karaokePopup().isVisible());
  program->wizard().hide();

  for (const char* way : {"N6", "ToolButton19"}) {
    program->help().hide();
    // One of the two names is a menu command and the other a real button: where no button is
    // found, the command is run instead. The help is hidden first so that each way has to show it
    // by itself.
    button(main(), way) ? button(main(), way)->click() : run(way);
    EXPECT_TRUE(program->help().isVisible()) << way;
    // Centred, give or take the halves rounded.
    EXPECT_LE((program->help().geometry().center() - main().frameGeometry().center()).manhattanLength(), 4) << way;
  }
  run("N5");
  EXPECT_TRUE(program->about().isVisible());
}

TEST_F(MainWindowTest, EveryWindowIsShownInsideTheScreensAvailableArea) {
  start();
  program->wizard().hide();
  const QRect area = main().screen()->availableGeometry();
  QWidget& view = program->textView();
  // The top left corner is put 100 and 50 pixels from the far edges, so a larger window hangs out
  // at the right and the bottom. The show has to pull it back in.
  view.move(area.right() - 100, area.bottom() - 50);
  run("N26");
  EXPECT_TRUE(view.isVisible());
  EXPECT_TRUE(area.contains(view.frameGeometry())) << "the text view";
  // Now it hangs out at the left and the top, and it has been shown before. The placing must
  // happen at each show and not only at the first.
  view.move(area.left() - 250, area.top() - 120);  // dragged partly off, then hidden and shown again
  view.hide();
  run("N26");
  EXPECT_TRUE(area.contains(view.frameGeometry())) << "the text view shown again";
  // The help takes its place from the main window, so moving that one partly off the screen would
  // carry the help out as well.
  main().move(area.left() - 300, area.top() - 200);  // the help is centred over it
  run("N6");
  EXPECT_TRUE(area.contains(program->help().frameGeometry())) << "the help";
}

TEST(XdgDesktopLauncher, MissingFileIsReportedWithoutStartingAnything) {
  test::TempFolder folder;
  XdgDesktopLauncher launcher;
  EXPECT_EQ(launcher.open(folder.file("gone.kar")), LaunchResult::MissingFile);
  EXPECT_EQ(launcher.open(folder.path().string()), LaunchResult::MissingFile);  // a folder is no file
}

// A file named in Windows-1251 bytes reaches the player although Qt can pass only UTF-8 names: the
// player gets a link to it. xdg-mime and xdg-open are stand-ins first on the PATH.
TEST(XdgDesktopLauncher, AFileNamedInWindows1251BytesIsOpened) {
  test::TempFolder folder;
  // These bytes are no valid UTF-8, so the path cannot pass through a QString unharmed; the ending
  // is plain ASCII and can be kept for the link.
  const std::string song = folder.file("\xCF\xE5\xF1\xED\xFF.kar");
  test::writeBytes(song, "song");
  const std::string opened = folder.file("opened");
  // The same answer serves both queries, the file's type and its application. It only has to be a
  // line that is not empty, or the launcher would report that no application exists.
  test::writeBytes(folder.file("bin/xdg-mime"), "#!/bin/sh\necho audio/midi\n");
  // The path is written to a second file and then renamed. So the awaited file is complete as soon
  // as it exists, and the test never reads half a path.
  test::writeBytes(folder.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + ".part'\nmv '" + opened +
                                                    ".part' '" + opened + "'\n");
  for (const char* tool : {"bin/xdg-mime", "bin/xdg-open"}) fs::permissions(folder.file(tool), fs::perms::owner_all);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(folder.file("bin")) + ":" + oldPath);
  XdgDesktopLauncher launcher;
  EXPECT_EQ(launcher.open(song), LaunchResult::Started);
  // The player is started detached and open() returns before it has run. The wait is at most 500
  // times 10 milliseconds, about 5 seconds.
  for (int wait = 0; wait < 500 && !fs::exists(opened); ++wait) QTest::qWait(10);
  // Put back before the ASSERT, which could leave the test and hand the changed PATH to the tests
  // after it.
  qputenv("PATH", oldPath);
  ASSERT_TRUE(fs::exists(opened));
  const std::string given = test::readBytes(opened);
  // The ending has to survive in the link's name, because the desktop tells the type by it.
  // Resolving the link must then lead to the original file.
  EXPECT_TRUE(given.ends_with(".kar")) << given;
  EXPECT_EQ(fs::canonical(given), fs::canonical(song));
}

TEST_F(MainWindowTest, SettingsSurviveARestart) {
  start();
  program->settings().columnWidthMode = 0;
  program->settings().manyFilesScan = true;
  program->settings().lastScanFolder = utf8ToCp1251("/песни/");
  // Ending the program is what writes the settings. The table is hidden, so no question stands in
  // the way.
  run("N16");
  program.reset();
  ASSERT_TRUE(fs::exists(settingsPath()));

  start();
  EXPECT_EQ(program->settings().columnWidthMode, 0);
  EXPECT_TRUE(program->settings().manyFilesScan);
  EXPECT_EQ(program->settings().lastScanFolder, utf8ToCp1251("/песни/"));
  // Nobody set this value in the test: the program adds it while it ends.
  EXPECT_GT(program->settings().lastShutdownTime, 0);
}

TEST_F(MainWindowTest, GridHintCountsShowingsAndStopsForGood) {
  startAndScan();
  const std::int64_t before = program->settings().gridHintCount;
  // Three events make three showings, and the third raises the stored count by one. That holds
  // with or without a greeting, so the random draw cannot change the result.
  for (int i = 0; i < 3; ++i) {
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), grid().viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(grid().viewport(), &help);
  }
  EXPECT_EQ(program->settings().gridHintCount, before + 1);
  // Moved right by half the grid's width, but never out of the window.
  const auto* hint = main().findChild<QWidget*>(QStringLiteral("GridHintTip"));
  ASSERT_TRUE(hint->isVisible());
  EXPECT_TRUE(QRect(main().mapToGlobal(QPoint(0, 0)), main().size()).contains(hint->geometry()));

  // Six is the first count that switches the hint off for good; the refresh is where the stored
  // count is read.
  program->settings().gridHintCount = 6;
  main().activationRefresh();
  EXPECT_FALSE(main().gridHint().enabled());
}

TEST_F(MainWindowTest, EveryShortcutRunsOneCommand) {
  start();
  QSet<QKeySequence> seen;
  // Two actions with the same key make it ambiguous for Qt, and then neither of them runs. Actions
  // without a shortcut are skipped, or their empty sequences would count as equal.
  for (QAction* action : main().findChildren<QAction*>()) {
    if (action->shortcut().isEmpty()) continue;
    EXPECT_FALSE(seen.contains(action->shortcut())) << action->objectName().toStdString();
    seen.insert(action->shortcut());
  }
  EXPECT_EQ(main().command("N51")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(main().command("N26")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
  // N58 only shows the key in its text. The shortcut belongs to N51, as a second owner would fail
  // the check above.
  EXPECT_TRUE(
      main().command("N58")->text().endsWith(QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText)));
}

TEST_F(MainWindowTest, ReadFailureStopsTheScanAndShowsTheErrorLabel) {
  start();
  program->wizard().hide();
  makeKaraokeTree(songs.path());
  // The name sorts behind "negra.kar" in folder A. The scan thus has two rows, from the root and
  // from A, when the read fails, and never reaches folder B.
  fs::create_symlink(test::kUnreadableFile, songs.path() / "A" / "zz.kar");
  dialogs.folderAnswers.push_back(songs.path().string());
  run("N4");
  EXPECT_EQ(grid().model()->rowCount(), 2);  // the rows before the failure stay
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label1"))->text(), q("Ошибка!!!!"));
  EXPECT_TRUE(dialogs.messages.empty());

  fs::remove(songs.path() / "A" / "zz.kar");
  // Cleared so that the second scan starts without a question. Its success has to take the error
  // label off again.
  main().tableState().modified = false;
  dialogs.folderAnswers.push_back(songs.path().string());
  run("N4");
  EXPECT_EQ(grid().model()->rowCount(), 3);
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString());
}

TEST_F(MainWindowTest, FileOperationsRunFromTheMenusAndACopyRescansItsFolder) {
  startAndScan();
  EXPECT_TRUE(main().command(QStringLiteral("N14"))->isVisible()) << "the header rewrite is reachable";
  // An edited name cell is the request for a rename: the batch gives the file on disk the name
  // that the cell now shows.
  main().table().setCell(kFileNameColumn, 1, "renamed.kar");
  auto* bar = main().findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
  QWidget* statusBar = main().findChild<QWidget*>(QStringLiteral("StatusBar1"));
  bool barStoodForTheStatusBar = false;
  // The bar is visible only during the pass and is hidden again when the command returns. Looking
  // at the moment it reaches its end is a way to see that it stood in for the status bar.
  const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
    if (value == bar->maximum()) barStoodForTheStatusBar = bar->isVisible() && !statusBar->isVisible();
  });
  run("N12");
  auto* preview = main().findChild<RenamePreviewDialog*>();
  ASSERT_TRUE(preview->isVisible()) << "the batch waits for its preview";
  button(*preview, "Button1")->click();
  // Disconnected before the copy below, whose own progress would otherwise write the flag again.
  QObject::disconnect(watch);
  EXPECT_TRUE(barStoodForTheStatusBar) << "the pass ran with the window's bar";
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(statusBar->isVisible());
  EXPECT_TRUE(fs::exists(songs.path() / "renamed.kar"));
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label3"))->text(), q("Переименовано 1 файла(ов)"));
  run("ToolButton10");
  EXPECT_TRUE(main().findChild<TForm18*>()->isVisible());
  main().findChild<TForm18*>()->hide();

  auto* copy = main().findChild<TForm15*>();
  run("N47");
  ASSERT_TRUE(copy->isVisible());
  copy->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(q("negra"));
  const fs::path copies = songs.path() / "copies";
  copy->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QString::fromStdString(copies.string()));
  // The copy scans its target folder afterwards; with the flag set, the question would come before
  // that scan.
  main().tableState().modified = false;
  button(*copy, "Button2")->click();
  EXPECT_TRUE(fs::exists(copies / "negra.kar"));
  EXPECT_FALSE(copy->isVisible());
  // Only "negra.kar" matched the text, so the table now holds that single copy, and its folder
  // cell names the target instead of folder A.
  ASSERT_EQ(main().table().rowCount(), 1) << "the copies were scanned";
  EXPECT_EQ(cell(kFolderColumn, 1).toStdString(), copies.string() + "/");
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label3"))->text(), QString()) << "the rename's report ends";
}

// Ctrl+Z takes back the last rename batch, the rows following; the batch before comes back after a restart.
TEST_F(MainWindowTest, UndoTakesBackRenamesLevelByLevelAlsoAfterARestart) {
  startAndScan();
  ASSERT_EQ(cell(kFileNameColumn, 1), q("root.kar"));
  auto* preview = main().findChild<RenamePreviewDialog*>();
  // Two batches, one after the other: "root.kar" becomes "first.kar" and then "second.kar". Each
  // undo has to take back one step, the latest first.
  for (const char* name : {"first.kar", "second.kar"}) {
    main().table().setCell(kFileNameColumn, 1, name);
    run("N12");
    button(*preview, "Button1")->click();
  }
  ASSERT_TRUE(fs::exists(songs.path() / "second.kar"));
  EXPECT_EQ(main().command("UndoRename")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  activateMain();
  QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(fs::exists(songs.path() / "first.kar"));
  EXPECT_EQ(cell(kFileNameColumn, 1), q("first.kar")) << "the row follows its file";
  // The cell and the path behind it both have to go back; otherwise the row would point to a file
  // that is no longer there.
  EXPECT_EQ(main().table().filePath(1), (songs.path() / "first.kar").string());
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label3"))->text(),
            q("Отмена переименования: возвращено прежнее имя 1 файла(ов)"));

  // Lets the program end without a question. The second undo then runs with no table at all, so it
  // can only work from the journal on disk, which lies in the folder that outlives the program.
  main().tableState().modified = false;
  run("N16");
  program.reset();
  start();
  program->wizard().hide();
  run("UndoRename");
  EXPECT_TRUE(fs::exists(songs.path() / "root.kar"));
  EXPECT_FALSE(fs::exists(songs.path() / "first.kar"));
  EXPECT_TRUE(dialogs.messages.empty());
  // Both batches are taken back by now, so the third undo finds nothing and says so instead of
  // failing.
  run("UndoRename");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{utf8ToCp1251("Нет переименований, которые можно отменить.")});
}

TEST_F(MainWindowTest, InformationLabelStaysRightAligned) {
  start();
  auto* label = main().findChild<QLabel*>(QStringLiteral("Label3"));
  label->setText(q("Переименовано 12 файлов"));
  main().resize(640, 400);
  QApplication::processEvents();
  // Ten pixels stay free at the right edge. The label's own width is part of the sum, so the place
  // has to be worked out again when the window changes its size.
  EXPECT_EQ(label->x(), main().width() - label->width() - 10);
  main().resize(900, 400);
  QApplication::processEvents();
  EXPECT_EQ(label->x(), main().width() - label->width() - 10);
}

TEST_F(MainWindowTest, CellTipShowsTextsThatDoNotFit) {
  startAndScan();
  program->settings().columnWidthMode = 0;
  // Far wider than the fixed column, so the text is cut off in the grid. The fixed mode matters:
  // with widths that follow the widest text the cell would fit and there would be no tip.
  main().table().setCell(kTitleColumn, 1, std::string(200, 'W'));
  main().activationRefresh();
  auto tipShown = [this] {
    // The tip is a window of its own although it has a parent, so it is found among the top-level
    // widgets. The test on the parent leaves out other labels.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* tip = qobject_cast<QLabel*>(window); tip && tip->isVisible() && tip->parent() == &main())
        return tip->text();
    return QString();
  };
  const QModelIndex wide = grid().model()->index(0, kTitleColumn - 1);
  const QModelIndex narrow = grid().model()->index(0, kSizeColumn - 1);
  QTest::mouseMove(grid().viewport(), grid().visualRect(narrow).center());
  EXPECT_EQ(tipShown(), QString());
  QTest::mouseMove(grid().viewport(), grid().visualRect(wide).center());
  EXPECT_EQ(tipShown(), QString(200, QLatin1Char('W')));
  // Placed from the client area under the menu bar, so it stands above its cell, clear of the pointer,
  // and the pointer passes through it.
  const auto* tip = main().findChild<QWidget*>(QStringLiteral("CellTip"));
  // The viewport begins after the row numbers and the column headers. Mapping to the grid adds
  // their sizes, which the place of the tip has to include.
  const QPoint cellInGrid = grid().viewport()->mapTo(&grid(), grid().visualRect(wide).topLeft());
  EXPECT_EQ(tip->pos(), main().mapToGlobal(QPoint(0, main().menuBar()->height())) + cellInGrid + QPoint(2, 2));
  EXPECT_FALSE(tip->geometry().contains(grid().viewport()->mapToGlobal(grid().visualRect(wide).center())));
  EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(grid().viewport(), &leave);
  EXPECT_EQ(tipShown(), QString());
}

// Column 0 keeps its width from the mode, and grows to hold the widest marked number of a long table.
TEST_F(MainWindowTest, ColumnZeroHoldsTheWidestMarkedNumber) {
  startAndScan();
  program->settings().columnWidthMode = 0;
  main().activationRefresh();
  EXPECT_EQ(grid().verticalHeader()->width(), kFixedColumnWidths[0]);
  // The last number needs the text "V 100000" once it is marked. The fixed width does not hold
  // that, so column 0 has to grow although no row is marked yet.
  main().table().fill(std::vector<SongRow>(100'000), FillMarks::None);
  main().activationRefresh();
  EXPECT_GE(grid().verticalHeader()->width(), grid().verticalHeader()->fontMetrics().horizontalAdvance("V 100000"));
}

// A cell of a megabyte: the grid draws, measures and tips its beginning only, the table keeps it whole,
// and an edit of the shown beginning keeps the rest behind it.
TEST_F(MainWindowTest, AHugeCellShowsItsBeginningAndKeepsItsWholeText) {
  startAndScan();
  program->settings().columnWidthMode = 2;
  const std::string tail(1'000'000, 'x');
  main().table().setCell(kTitleColumn, 1, std::string(kShownCellLength, 'W') + tail);
  main().activationRefresh();
  grid().viewport()->repaint();
  const QString shown(static_cast<qsizetype>(kShownCellLength), QLatin1Char('W'));
  EXPECT_EQ(cell(kTitleColumn, 1), shown);
  // Not an exact width, as some room around the text is allowed for. Measuring the whole megabyte
  // would exceed this limit many times over.
  EXPECT_LT(grid().horizontalHeader()->sectionSize(kTitleColumn - 1),
            2 * grid().fontMetrics().horizontalAdvance(shown));

  // Mode 2 had made the column wide enough for the shown beginning, which needs no tip. At 50
  // pixels it no longer fits.
  grid().horizontalHeader()->resizeSection(kTitleColumn - 1, 50);
  QTest::mouseMove(grid().viewport(), grid().visualRect(grid().model()->index(0, kTitleColumn - 1)).center());
  const auto* tip = main().findChild<QLabel*>(QStringLiteral("CellTip"));
  ASSERT_TRUE(tip && tip->isVisible());
  EXPECT_EQ(tip->text(), shown);

  activateMain();
  typeIntoCell(grid(), kTitleColumn, 1, q("Сказка"));
  commitOpenEditor(grid());
  const std::string_view edited = main().table().cell(kTitleColumn, 1);
  // The word takes 6 bytes in Windows-1251, so 14 of the hidden letters follow it within the first
  // 20. The shown "W" letters are replaced as a whole, and the cell ends at 6 + 1,000,000 bytes.
  EXPECT_EQ(edited.substr(0, 20), utf8ToCp1251("Сказка") + "xxxxxxxxxxxxxx");
  EXPECT_EQ(edited.size(), utf8ToCp1251("Сказка").size() + tail.size());
}

TEST_F(MainWindowTest, HintSwitchSwallowsToolTips) {
  start();
  QWidget& button = *main().findChild<QWidget*>(QStringLiteral("ToolButton1"));
  // The event is sent straight to the button, so no waiting time and no mouse movement come into
  // play; only the switch decides whether a tip appears.
  auto askForToolTip = [&button] {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&button, &help);
  };
  program->toolTips().setEnabled(false);
  askForToolTip();
  EXPECT_FALSE(QToolTip::isVisible());
  program->toolTips().setEnabled(true);
  askForToolTip();
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), q("Новое сканирование"));
  // The tip is shared by the whole application and would still be visible in the tests after this
  // one.
  QToolTip::hideText();
}

TEST_F(MainWindowTest, ExcelExportWritesAWorkbookAndOpensIt) {
  startAndScan();
  main().table().mark(2);
  run("Excel3");
  ASSERT_EQ(launcher.opened.size(), 1u);
  const std::string path = launcher.opened[0];
  EXPECT_TRUE(path.ends_with(".xlsx"));
  const ImportBlock block = readWorkbook(path);
  // The sheet starts with the headers, so table row 2 is sheet row 3, and column 0 with its mark
  // is sheet column 1. After the three songs row 5 stays free, and the additional information
  // begins in row 6.
  EXPECT_EQ(block.at(3, 1).text, "V 2");
  EXPECT_EQ(block.at(4, 2).text, "twinkle.kar");
  EXPECT_EQ(block.at(6, 2).text, utf8ToCp1251("Дополнительная информация:"));
  EXPECT_EQ(block.at(7, 3).text, utf8ToCp1251("Made in Earth")) << "the text the list box shows";
  // A workbook that was opened is left in place for the application, so the test removes it. In
  // the second run no application takes it, and the command itself has to delete the file.
  fs::remove(path);

  launcher.results.push_back(LaunchResult::NoApplication);
  run("Excel3");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], noSpreadsheetApplicationMessage());
  EXPECT_FALSE(fs::exists(launcher.opened.at(1)));
}

TEST_F(MainWindowTest, ExcelImportReplacesTheTableWithTheSheetsHeadersUntilTheRefresh) {
  startAndScan();
  // Both changes go into the workbook, but only the header text comes back with the import: row 1
  // is "1" afterwards, without its mark.
  main().table().setCell(kTitleColumn, 0, "Title of mine");
  main().table().mark(1);
  const std::string workbook = (songs.path() / "songs.xlsx").string();
  ASSERT_TRUE(exportXlsx({main().table(), program->settings(), {}, "", "", ""}, workbook, systemFileSystem()));
  // The refresh puts the usual title back in the window, so the special one seen after the import
  // can only come from the sheet.
  main().activationRefresh();
  // Cleared to show that the import sets the flag itself.
  main().tableState().modified = false;

  dialogs.openAnswers.push_back(workbook);
  run("Excel2");
  EXPECT_EQ(dialogs.openFilters.back(), "Файлы Excel (*.xls *.xlsx)");
  ASSERT_EQ(grid().model()->rowCount(), 3);
  EXPECT_EQ(number(1), "1");
  EXPECT_EQ(cell(1, 3), "twinkle.kar");
  EXPECT_EQ(header(3), q("Title of mine"));
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label3"))->text(), q("Импортировано в таблицу 3 запись(и)"));
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label2"))->text(), QString());
  EXPECT_TRUE(main().tableState().modified);
  main().activationRefresh();
  EXPECT_EQ(header(3), q("Исполнитель и/или название песни"));

  // A damaged workbook: its message, the table as it was, the waiting cursor and text gone.
  const fs::path damaged = songs.path() / "damaged.xlsx";
  // The file starts like a zip archive and then breaks off, so it is taken for a workbook at first
  // and fails while it is read.
  test::writeBytes(damaged, std::string("PK\x03\x04", 4) + "cut short");
  dialogs.openAnswers.push_back(damaged.string());
  run("Excel2");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], notAWorkbookMessage(damaged.string()));
  EXPECT_EQ(grid().model()->rowCount(), 3);
  // The waiting cursor has to be taken off on the way of the failure too, or it would stay over
  // every window of the program.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(main().findChild<QLabel*>(QStringLiteral("Label2"))->text(), QString());
}

TEST(RussianTranslations, QtsOwnTextsAreRussian) {
  ASSERT_TRUE(installRussianTranslations(*QCoreApplication::instance()));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), q("Отмена"));
  // The file chooser's type column, which Qt's catalogue leaves in English.
  const test::TempFolder folder;
  // The icon provider looks at the disk, so an existing folder is needed to get the word for one.
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QString::fromStdString(folder.path().string()))), q("Папка"));
}

// Not a check: run with --gtest_also_run_disabled_tests and MELVORIN_SCREENSHOT=file.png to picture
// the main window holding a scanned table.
TEST_F(MainWindowTest, DISABLED_Screenshot) {
  start();
  const char* path = std::getenv("MELVORIN_SCREENSHOT");
  ASSERT_NE(path, nullptr);
  program->wizard().grab().save(QString::fromLocal8Bit(path) + QStringLiteral(".wizard.png"));
  program->wizard().hide();
  const fs::path fixtures = MELVORIN_FIXTURES_DIR;
  const fs::path root = songs.path() / "Караоке";
  const char* folders[] = {"", "Русские", "Русские/Эстрада", "Detskie", "Latino"};
  // Counted across all folders, so the ten files have different names although they come from two
  // fixtures.
  int copy = 0;
  for (const char* folder : folders) {
    fs::create_directories(root / folder);
    for (const char* name : {"twinkle.kar", "Negra_Sombra.kar"})
      fs::copy_file(fixtures / name, root / folder / (std::to_string(++copy) + "_" + name));
  }
  dialogs.folderAnswers.push_back(root.string());
  run("N4");
  main().table().mark(2);
  main().table().mark(5);
  main().activationRefresh();
  QApplication::processEvents();
  EXPECT_TRUE(main().grab().save(QString::fromLocal8Bit(path)));
  run("N18");
  QApplication::processEvents();
  // The window opened by the command is the active one after the events have run, so it can be
  // pictured without knowing its type.
  EXPECT_TRUE(
      QApplication::activeWindow()->grab().save(QString::fromLocal8Bit(path) + QStringLiteral(".settings.png")));
}

}  // namespace
}  // namespace melvorin
