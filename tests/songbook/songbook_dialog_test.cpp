// The song book window on the offscreen platform.
#include "songbook/songbook_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "app/fake_user_dialogs.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "songbook_test_table.h"
#include "store/program_settings.h"
#include "support/program_output.h"
#include "support/temp_folder.h"
#include "widgets/page_printer.h"
#include "widgets/radio_group.h"

namespace melvorin {
namespace {

// A constant time makes the date in the book predictable, so the PDF test can search for it.
// Midday UTC falls on the same date in any zone less than twelve hours away.
class FixedClock final : public Clock {
 public:
  std::time_t now() const override { return 1766145600; }  // 19.12.2025, midday
};

// Prints into a PDF file, as a printer of the size asked for would.
class PdfPrinter final : public PagePrinter {
 public:
  explicit PdfPrinter(std::string path) : path_(std::move(path)) {}
  void checkReady() const override {}
  // The book has to arrive through the painting overload below; a call with a text document fails
  // the test.
  void print(const QTextDocument&) override { ADD_FAILURE(); }
  void print(const QPageSize& size, const std::function<bool(QPagedPaintDevice&)>& paint) override {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path_));
    // Full page and zero margins put the painter's origin at the corner of the sheet, so no
    // printer margin is added to the one the book lays out itself.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
    EXPECT_TRUE(paint(printer));
  }

 private:
  std::string path_;
};

// Builds the dialog over collaborators that the tests can inspect. Members are made in the order
// of their declaration, so the folder must stay ahead of the printer, which takes a path in it,
// and the dialog must stay last, since it is built from the others. Rows 2 and 3 are the same
// song, which gives the book an entry with two numbers.
class SongbookDialogTest : public ::testing::Test {
 protected:
  SongbookDialogTest()
      : table(test::bookTable({{"a.kar", "ABBA - Mamma Mia", "", ""},
                               {"b.kar", "Кино - Кукушка", "", ""},
                               {"c.kar", "Кино - Кукушка", "", ""}})),
        settings(defaultSettings("/home/test")),
        printer(folder.file("printed.pdf")),
        dialog({table, settings, dialogs, systemFileSystem(), printer, clock, dateTimeTexts}) {}

  // Searches the dialog's children by type and object name, so a control renamed in the dialog has
  // to be renamed in the tests too.
  template <class Widget>
  Widget& control(const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return *widget;
  }
  // Items count from 0 in the order the buttons are found. A click sends the same signals as a
  // user's, which setting the state of the group directly might not.
  void choose(const char* group, int item) {
    control<RadioGroup>(group).findChildren<QRadioButton*>().at(item)->click();
  }
  QImage preview() { return control<QLabel>("PreviewLabel").pixmap().toImage(); }

  test::TempFolder folder;
  SongTable table;
  ProgramSettings settings;
  FakeUserDialogs dialogs;
  PdfPrinter printer;
  FixedClock clock;
  NumericDateTimeTexts dateTimeTexts;
  SongbookDialog dialog;
};

TEST_F(SongbookDialogTest, ShowsTheSettingsKeepsEveryChoiceAndRedrawsThePreview) {
  // The dialog already exists when these settings change, so it must read them when it is shown,
  // not only when it is built.
  settings.songbookColumns = 0;
  settings.songbookFontSize = 12;
  settings.songbookCaption = utf8ToCp1251("Наш клуб");
  dialog.show();
  EXPECT_EQ(control<RadioGroup>("ColumnsGroup").index(), 0);
  EXPECT_EQ(control<QSpinBox>("FontSizeBox").value(), 12);
  EXPECT_EQ(control<QComboBox>("CaptionBox").currentText(), QString::fromUtf8("Наш клуб"));
  const QImage oneColumn = preview();
  ASSERT_FALSE(oneColumn.isNull());

  // No button confirms these choices: the settings have to hold them as soon as the controls
  // change. For the radio groups the stored value is the position of the button, for the spin
  // boxes the number itself.
  choose("OrderGroup", 1);
  choose("AlphabetGroup", 1);
  choose("NumbersGroup", 1);
  choose("ColumnsGroup", 2);
  choose("PaperGroup", 1);
  control<QSpinBox>("FontSizeBox").setValue(14);
  control<QSpinBox>("MarginBox").setValue(30);
  control<QComboBox>("CaptionBox").setEditText(QString::fromUtf8("Песни"));
  // QLineEdit reports typed keys as an edit by the user, which it does not do for setText. The X
  // lands behind the default heading Разное, hence РазноеX below.
  QTest::keyClicks(&control<QLineEdit>("OtherHeadingEdit"), "X");
  EXPECT_EQ(settings.songbookOrder, 1);
  EXPECT_EQ(settings.songbookAlphabets, 1);
  EXPECT_EQ(settings.songbookNumbers, 1);
  EXPECT_EQ(settings.songbookColumns, 2);
  EXPECT_EQ(settings.songbookPaper, 1);
  EXPECT_EQ(settings.songbookFontSize, 14);
  EXPECT_EQ(settings.songbookMargin, 30);
  EXPECT_EQ(cp1251ToUtf8(settings.songbookCaption), "Песни");
  EXPECT_EQ(cp1251ToUtf8(settings.songbookOtherHeading), "РазноеX");
  EXPECT_NE(preview(), oneColumn);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SongbookDialogTest, SavesThePdfAndPrintsThePagesOfTheBook) {
  dialog.show();
  const std::string pdf = folder.file("book.pdf");
  // The answer has to be queued before the click, because the save question is asked while the
  // click is handled.
  dialogs.saveAnswers.push_back(pdf);
  control<QPushButton>("SavePdfButton").click();
  EXPECT_EQ(dialogs.saveSuffixes, std::vector<std::string>{"pdf"});
  // A tool that cannot run gives an empty text, so the searches below fail with a message.
  const std::string text = test::programOutput({"pdftotext", pdf, "-"}).value_or("");
  EXPECT_NE(text.find("Кукушка"), std::string::npos) << text;
  EXPECT_NE(text.find("2, 3"), std::string::npos) << text;
  EXPECT_NE(text.find("19.12.2025"), std::string::npos) << text;

  control<QPushButton>("PrintButton").click();
  const std::string info = test::programOutput({"pdfinfo", folder.file("printed.pdf")}).value_or("");
  // pdfinfo pads its labels to a common width, so the spaces belong to the searched text. The
  // three pages are the title, the songs and the index.
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SongbookDialogTest, AFailedSaveIsToldAndTheMainWindowOpensTheDialog) {
  dialog.show();
  // The folder "missing" is never created, so the file cannot be opened for writing. The user must
  // get exactly one message.
  dialogs.saveAnswers.push_back(folder.file("missing/book.pdf"));
  control<QPushButton>("SavePdfButton").click();
  ASSERT_EQ(dialogs.messages.size(), 1u);

  dialog.hide();
  // The program makes a song book window of its own; the fixture's is hidden first and plays no
  // part in the visibility check below.
  Program program(folder.file("prop.dat"), dialogs, "/home/test", OutputDevices{.printer = &printer});
  QAction* command = program.mainWindow().command(QStringLiteral("Songbook"));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
  command->trigger();
  EXPECT_TRUE(program.songbook().isVisible());
}

}  // namespace
}  // namespace melvorin
