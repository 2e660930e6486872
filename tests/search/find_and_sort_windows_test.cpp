// Sorting and find driven through the main window, the find dialog and its prompts.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/fake_user_dialogs.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/start_wizard.h"
#include "platform/cp1251.h"
#include "search/find_dialog.h"
#include "search/find_prompts.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

// Grid and window texts come out of Qt as QString, so expected titles are decoded from UTF-8 here.
// Messages in the fake dialogs are Windows-1251 bytes and are compared through utf8ToCp1251
// instead.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Runs the whole program against fake user dialogs and a temporary configuration folder. The
// helpers count rows and columns from 1, as the song table does, and subtract 1 for the Qt model,
// which counts from 0 and has no number column.
class FindAndSortWindowsTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so a test never sends mouse events
  // to a main window that did not become active.
  void SetUp() override {
    program = std::make_unique<Program>((config.path() / "prop.dat").string(), dialogs, "/home/test");
    program->show();
    program->wizard().hide();
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
  }
  // Ends the program while the folder and the fake dialogs it was built with still exist. The
  // order of the members gives the same guarantee, so keep the program declared last.
  void TearDown() override { program.reset(); }

  // Rows of (name, title, size); the table shown as after opening a list file.
  void fill(const std::vector<std::array<const char*, 3>>& rows) {
    std::vector<SongRow> songs;
    for (const auto& [name, title, size] : rows) {
      SongRow song;
      // The first text is the number column 0, which puts the name in column 1, the title in 3,
      // the size in 7, the date in 8 and the time in 9. The name is stored without conversion, so
      // pass ASCII there; title and size may hold Cyrillic.
      song.cells = {"", name, "/music/", utf8ToCp1251(title), "", "", "", utf8ToCp1251(size), "01.02.2003", "10:00:00"};
      songs.push_back(std::move(song));
    }
    main().table().fill(std::move(songs), FillMarks::None);
    // Both flags are set after the fill to the opposite of what a sort leaves, so a test can tell
    // a sort that ran from one that was refused.
    main().tableState().openedFromListFile = true;
    main().tableState().modified = false;
    // The rows went straight into the table and not through the grid's model, so the refresh has
    // to come last.
    main().activationRefresh();
  }

  TForm4& main() { return program->mainWindow(); }
  TForm19& find() { return program->find(); }
  QTableView& grid() { return *main().findChild<QTableView*>(QStringLiteral("StringGrid1")); }
  QString header(int column) { return grid().model()->headerData(column - 1, Qt::Horizontal).toString(); }
  QString cell(int column, int row) { return grid().model()->index(row - 1, column - 1).data().toString(); }
  // The row number is the model's vertical header, not a cell. A marked row reads "V 1", an
  // unmarked one just "1".
  QString number(int row) { return grid().model()->headerData(row - 1, Qt::Vertical).toString(); }
  QPushButton* button(QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void run(const char* name) { main().command(QString::fromLatin1(name))->trigger(); }
  // Aims at the middle of the section, well away from the borders, where a press would start a
  // resize. The events go to the viewport because a header view is a scroll area and takes its
  // mouse input there.
  void pressHeader(int column) {
    QHeaderView& columns = *grid().horizontalHeader();
    const int middle = columns.sectionViewportPosition(column - 1) + columns.sectionSize(column - 1) / 2;
    QTest::mousePress(columns.viewport(), Qt::LeftButton, {}, QPoint(middle, columns.height() / 2));
    QTest::mouseRelease(columns.viewport(), Qt::LeftButton, {}, QPoint(middle, columns.height() / 2));
  }
  void setCurrent(int column, int row) { grid().setCurrentIndex(grid().model()->index(row - 1, column - 1)); }
  // Gives (column, row), the reverse of TableCell's (row, column). Without a current cell the
  // index holds -1 twice and the result is (0, 0).
  std::pair<int, int> current() { return {grid().currentIndex().column() + 1, grid().currentIndex().row() + 1}; }
  // Setting the text emits the line edit's change signal even while the dialog is hidden, so a
  // test can set the search text without opening the dialog.
  void type(const char* text) { find().findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(q(text)); }

  test::TempFolder config;
  FakeUserDialogs dialogs;
  std::unique_ptr<Program> program;
};

TEST_F(FindAndSortWindowsTest, MenuAndHeaderSortsReorderTheGridAndSetTheIndicators) {
  fill({{"c.kar", "Третья", "300"}, {"a.kar", "Вторая", "20"}, {"b.kar", "Альфа", "1000"}});
  // Marks a.kar while it is in row 2. After the sort by name the mark has to be in row 1, which
  // shows that marks travel with their rows.
  main().table().mark(2);
  run("N38");
  EXPECT_EQ(cell(1, 1), "a.kar");
  EXPECT_EQ(cell(1, 3), "c.kar");
  EXPECT_EQ(number(1), "V 1");
  EXPECT_EQ(number(2), "2");
  EXPECT_EQ(header(1), q("Имя файла*"));
  EXPECT_TRUE(main().tableState().modified);
  EXPECT_FALSE(main().tableState().openedFromListFile);

  run("N45");  // a second menu sort keeps the first indicator
  EXPECT_EQ(cell(1, 1), "b.kar");
  EXPECT_EQ(header(1), q("Имя файла*"));
  EXPECT_EQ(header(3), q("Исполнитель и/или название песни*"));

  pressHeader(7);  // the press takes both indicators off before it sorts by size
  // Sizes compare as numbers: 20, 300, 1000. Compared as text, "1000" would come first.
  EXPECT_EQ(cell(7, 1), "20");
  EXPECT_EQ(cell(7, 3), "1000");
  EXPECT_EQ(header(1), q("Имя файла"));
  EXPECT_EQ(header(3), q("Исполнитель и/или название песни"));
  EXPECT_EQ(header(7), q("Размер*"));

  // One press on the time column stars date and time together. The rows all share one date and
  // time, so just the indicators are checked.
  pressHeader(9);
  EXPECT_EQ(header(8), q("Дата*"));
  EXPECT_EQ(header(9), q("Время*"));

  // The corner button of a table view has no name of its own here, so it is looked up by type as
  // the view's first button. Clicking it takes the indicators off.
  QWidget* corner = grid().findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(header(8), q("Дата"));
  EXPECT_EQ(header(9), q("Время"));

  run("ToolButton26");
  EXPECT_EQ(header(1), q("Имя файла*"));
}

TEST_F(FindAndSortWindowsTest, APressOnAColumnBorderResizesAndDoesNotSort) {
  fill({{"b.kar", "", "1"}, {"a.kar", "", "2"}});
  run("N39");
  QHeaderView& columns = *grid().horizontalHeader();
  // This is the last pixel of column 2, inside the zone where the header resizes. Had the press
  // sorted, it would have moved the star away or put a.kar first.
  const int border = columns.sectionViewportPosition(1) + columns.sectionSize(1) - 1;
  QTest::mousePress(columns.viewport(), Qt::LeftButton, {}, QPoint(border, columns.height() / 2));
  QTest::mouseRelease(columns.viewport(), Qt::LeftButton, {}, QPoint(border, columns.height() / 2));
  EXPECT_EQ(cell(1, 1), "b.kar");
  EXPECT_EQ(header(2), q("Расположение (путь)*"));
}

TEST_F(FindAndSortWindowsTest, ASizeThatIsNoIntegerIsReportedAndNothingMoves) {
  // One bad size is enough to stop the sort: "12" converts, "12 КБ" does not. The order, the
  // indicator and both state flags must then be as they were before the command.
  fill({{"b.kar", "", "12"}, {"a.kar", "", "12 КБ"}});
  run("N43");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], utf8ToCp1251("'12 КБ' is not a valid integer value"));
  EXPECT_EQ(cell(1, 1), "b.kar");
  EXPECT_EQ(header(7), q("Размер"));
  EXPECT_TRUE(main().tableState().openedFromListFile);
  EXPECT_FALSE(main().tableState().modified);
}

// The two commands share one dialog: N52 shows the small layout, N54 the taller one with Button4
// and CheckBox3. Buttons and menu commands follow the text, so clearing it disables them again.
TEST_F(FindAndSortWindowsTest, FindShowsItsLayoutAndEnablesWithTheText) {
  fill({{"a.kar", "Маша", "1"}});
  EXPECT_FALSE(main().command("N53")->isEnabled());
  run("N52");
  EXPECT_TRUE(find().isVisible());
  EXPECT_EQ(find().windowTitle(), q("Найти"));
  EXPECT_EQ(find().size(), QSize(333, 230));
  EXPECT_FALSE(button(find(), "Button1")->isEnabled());
  EXPECT_FALSE(button(find(), "Button4")->isVisible());
  EXPECT_FALSE(find().findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->isVisible());
  type("маша");
  EXPECT_TRUE(button(find(), "Button1")->isEnabled());
  EXPECT_TRUE(button(find(), "Button2")->isEnabled());
  EXPECT_TRUE(main().command("N53")->isEnabled());
  EXPECT_TRUE(main().command("N55")->isEnabled());

  run("N54");
  EXPECT_EQ(find().windowTitle(), q("Найти и отметить"));
  EXPECT_EQ(find().size(), QSize(349, 287));
  EXPECT_TRUE(button(find(), "Button4")->isVisible());
  EXPECT_EQ(button(find(), "Button4")->geometry(), QRect(121, 221, 104, 25));
  EXPECT_TRUE(find().findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->isVisible());
  type("");
  EXPECT_FALSE(button(find(), "Button4")->isEnabled());
  EXPECT_FALSE(main().command("N55")->isEnabled());
}

TEST_F(FindAndSortWindowsTest, FindNextWrapsThroughTheEndPromptAndComesBackToTheStart) {
  fill({{"a.kar", "Маша", "1"}, {"b.kar", "Даша", "2"}, {"c.kar", "МАША", "3"}});
  // The search begins at column 1 of row 2, and that cell is remembered. The matches are in column
  // 3 of rows 3 and 1, so the walk finds row 3, meets the end, wraps to row 1 and then returns to
  // row 2.
  setCurrent(1, 2);
  run("N52");
  type("маша");
  button(find(), "Button1")->click();  // "OK": found, the dialog closes
  EXPECT_EQ(current(), std::make_pair(3, 3));
  EXPECT_FALSE(find().isVisible());

  run("N53");
  ASSERT_TRUE(find().endOfTablePrompt().isVisible());
  button(find().endOfTablePrompt(), "Button1")->click();  // "Да": on from the first cell
  EXPECT_FALSE(find().endOfTablePrompt().isVisible());
  EXPECT_EQ(current(), std::make_pair(3, 1));
  EXPECT_TRUE(dialogs.messages.empty());

  run("N53");  // the walk comes back to the cell the searches began at
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], utf8ToCp1251("Искомый текст не найден."));
  EXPECT_EQ(current(), std::make_pair(1, 2));
  EXPECT_FALSE(find().endOfTablePrompt().isVisible());
}

TEST_F(FindAndSortWindowsTest, ThePromptsNoEndsTheSearch) {
  fill({{"a.kar", "", "1"}, {"b.kar", "", "2"}});
  setCurrent(1, 2);
  run("N52");
  // The radio buttons are taken in the order in which the dialog created them, so inserting one
  // before the backward choice changes what this index selects.
  find().findChildren<QRadioButton*>().at(1)->setChecked(true);  // backward
  type("b.kar");
  button(find(), "Button2")->click();
  // The first search examines the current cell itself and so stays on b.kar. The second starts
  // before it, passes row 1 without a match and reaches the start of the table.
  EXPECT_EQ(current(), std::make_pair(1, 2));
  button(find(), "Button2")->click();
  ASSERT_TRUE(find().startOfTablePrompt().isVisible());
  button(find().startOfTablePrompt(), "Button2")->click();  // "Нет"
  EXPECT_FALSE(find().startOfTablePrompt().isVisible());
  EXPECT_FALSE(find().isVisible());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], utf8ToCp1251("Искомый текст не найден."));
}

TEST_F(FindAndSortWindowsTest, FindAndMarkMarksAndMarkAllCounts) {
  fill({{"a.kar", "песня", "1"}, {"b.kar", "нет", "2"}, {"c.kar", "Песня", "3"}});
  setCurrent(1, 1);
  run("N54");
  type("песня");
  button(find(), "Button2")->click();
  EXPECT_EQ(number(1), "V 1");
  EXPECT_TRUE(main().tableState().modified);
  // Takes off the mark set by the single step, so that the mark seen on row 1 below can come only
  // from Button4.
  main().table().unmark(1);

  button(find(), "Button4")->click();
  EXPECT_FALSE(find().isVisible());
  EXPECT_EQ(number(1), "V 1");
  EXPECT_EQ(number(2), "2");
  EXPECT_EQ(number(3), "V 3");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], utf8ToCp1251("Было найдено и отмеченно 2 строк."));
}

TEST_F(FindAndSortWindowsTest, AnEditedCellIsSearchedAsItNowReads) {
  fill({{"a.kar", "старое", "1"}});
  setCurrent(1, 1);
  run("N52");
  type("новое");
  button(find(), "Button2")->click();
  ASSERT_EQ(dialogs.messages.size(), 0u);
  ASSERT_TRUE(find().endOfTablePrompt().isVisible());
  button(find().endOfTablePrompt(), "Button2")->click();
  dialogs.messages.clear();

  // Model row 0, column 2 is the title in row 1. The earlier search has already read the old text,
  // so this find succeeds only if the edit makes the search read the table again.
  grid().model()->setData(grid().model()->index(0, 2), q("новое"));
  run("N53");
  EXPECT_EQ(current(), std::make_pair(3, 1));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FindAndSortWindowsTest, FindNextMovesTheDialogOffTheFoundCell) {
  std::vector<std::array<const char*, 3>> rows(30, {"song.kar", "", "1"});
  rows[8] = {"target.kar", "", "1"};
  fill(rows);
  setCurrent(1, 1);
  run("N52");
  type("target");
  const QModelIndex target = grid().model()->index(8, 0);
  const QRect cell(grid().viewport()->mapToGlobal(grid().visualRect(target).topLeft()),
                   grid().visualRect(target).size());
  // Puts the dialog over the target on purpose: centred on the cell horizontally, with its top
  // edge 10 pixels above the cell's centre. The ASSERT confirms the overlap, since without it the
  // last check would prove nothing.
  find().move(cell.center() - QPoint(find().frameGeometry().width() / 2, 10));
  ASSERT_TRUE(find().frameGeometry().intersects(cell));
  button(find(), "Button2")->click();
  EXPECT_EQ(current(), std::make_pair(1, 9));
  EXPECT_FALSE(find().frameGeometry().intersects(cell));
}

TEST_F(FindAndSortWindowsTest, FindNextInTheGridKeepsARowAddedSinceTheLastWriteBack) {
  fill({{"a.kar", "", "1"}, {"b.kar", "", "2"}});
  setCurrent(1, 1);
  // The new row goes in above the current one, which moves b.kar from row 2 to row 3. Finding it
  // at row 3 shows that the search saw the added row and did not drop it.
  run("N19");
  grid().model()->setData(grid().model()->index(0, 0), q("new.kar"));
  type("b.kar");
  run("N53");
  EXPECT_EQ(current(), std::make_pair(1, 3));
  EXPECT_EQ(grid().model()->rowCount(), 3);
  EXPECT_EQ(cell(1, 1), "new.kar");
}

}  // namespace
}  // namespace melvorin
