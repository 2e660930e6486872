// The text view and the main window's text, print and Word commands, on the offscreen platform.
#include "text/text_view_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "app/fake_user_dialogs.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/start_wizard.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/private_temporary_folder.h"
#include "support/delegating_file_system.h"
#include "support/fake_desktop_launcher.h"
#include "support/fifo_watchdog.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"
#include "text/desktop_word_processor.h"
#include "text/packed_text_view.h"
#include "text/qt_rich_text.h"
#include "text/text_files.h"
#include "text/text_format_dialog.h"
#include "text/word_processor.h"
#include "widgets/page_printer.h"

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString is declared; a failed comparison then prints readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace melvorin {
namespace {

namespace fs = std::filesystem;

// Prints into a PDF file; while `installed` is false there is no printer.
class PdfPrinter final : public PagePrinter {
 public:
  explicit PdfPrinter(std::string path) : path_(std::move(path)) {}
  // print() does not look at `installed`, so a command notices the absent printer only if it calls
  // this first.
  void checkReady() const override {
    if (!installed) throw Failure::conversion("no printer");
  }
  void print(const QTextDocument& document) override {
    test::printToPdf(document, path_);
    ++printed;
  }
  // The commands tested here print whole text documents; a call to the page-by-page overload fails
  // the test.
  void print(const QPageSize&, const std::function<bool(QPagedPaintDevice&)>&) override { ADD_FAILURE(); }
  int printed = 0;
  bool installed = true;

 private:
  std::string path_;
};

// Keeps what it was given to show or print; the files themselves go when the command ends.
class FakeWordProcessor final : public WordProcessor {
 public:
  void show(const std::string& docxPath) override {
    shown.push_back(docxPath);
    shownPackage = test::readBytes(docxPath);
  }
  void print(const std::string& docxPath, std::string_view plainTextUtf8) override {
    // Checked inside the call, because the document need not outlive the command.
    EXPECT_TRUE(fs::exists(docxPath));
    printed.emplace_back(plainTextUtf8);
  }
  std::vector<std::string> shown;
  std::string shownPackage;
  std::vector<std::string> printed;
};

// The real file system, whose writes fail with "no space left" while `failWrites` is set.
class FilesThatMayFail final : public test::DelegatingFileSystem {
 public:
  // The failure comes before `produce` runs, so no file appears, and it carries the path, which
  // the error message is expected to name.
  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    if (failWrites) throw Failure::system(ENOSPC, path);
    DelegatingFileSystem::replaceFile(path, produce);
  }
  bool failWrites = false;
};

// The text of a PDF file, when poppler's pdftotext is installed.
std::optional<std::string> pdfText(const std::string& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // No value means the tool is absent, which lets a test skip its text checks instead of failing.
  if (tool.isEmpty()) return std::nullopt;
  QProcess process;
  // The dash as output name sends the text to standard output, where it is read below.
  process.start(tool, {QString::fromStdString(path), QStringLiteral("-")});
  process.waitForFinished();
  return process.readAllStandardOutput().toStdString();
}

// Runs the whole program with fakes for its dialogs, printer, word processor and file system.
// Tests queue dialog answers, trigger actions by object name and switch windows with activate(),
// since the view does much of its work when it becomes active.
class TextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program receives pointers to the fixture's own fakes, so a test can change their
    // behaviour, such as `failWrites`, while it runs.
    program = std::make_unique<Program>(
        config.file("prop.dat"), dialogs, "/home/test",
        OutputDevices{.printer = &printer, .wordProcessor = &wordProcessor, .files = &fileSystem});
    program->show();
    activate(main());
    program->wizard().hide();
  }
  // Ends the program while the fakes and folders it uses still exist.
  void TearDown() override { program.reset(); }

  TForm4& main() { return program->mainWindow(); }
  TForm8& view() { return program->textView(); }
  QString viewText() { return view().view().toPlainText(); }
  // Triggering a disabled action does nothing and reports nothing, so a test has to check the
  // effect. A missing action ends only this helper, not the test that called it.
  void run(QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    QApplication::processEvents();
  }

  // As a click on the window would: it becomes the active window and its activation step runs.
  static void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Turns the event loop once more, so that work the window queued on activation is done before
    // the test looks at it.
    QTest::qWait(10);
  }

  // One row: folder /m/, a.kar, performer "Песня".
  void openTable() {
    const std::string list = files.file("songs.mlv");
    test::writeBytes(list, "Melvorin file..\r\n2\r\n10\r\n1\r\na.kar\r\n/m/\r\n" + utf8ToCp1251("Песня") +
                               "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nRussia\r\n");
    // The answer is queued before the command runs, because the fake dialog replies at once; with
    // no answer queued a dialog counts as cancelled.
    dialogs.openAnswers.push_back(list);
    run(main(), "N8");
    // Leaves the main window active, so that a later activate(view()) is a real change of window.
    activate(main());
  }

  // The closing caption "Всем привет!", as chosen in the text format dialog.
  void chooseCaption() {
    program->settings().textAddCaption = true;
    program->settings().textCaptionIndex = 4;
    program->textFormat().showSettings();
  }

  // The order matters: `printer` takes its path from `files`, and `program`, which points to the
  // fakes, comes last so that it would also be destroyed first.
  test::TempFolder config;
  test::TempFolder files;
  FakeUserDialogs dialogs;
  PdfPrinter printer{files.file("printed.pdf")};
  FakeWordProcessor wordProcessor;
  FilesThatMayFail fileSystem;
  std::unique_ptr<Program> program;
};

// The final "\n" stands for the closing empty paragraph. Performer and six empty cells give the
// seven spaces after the name; the list's "Russia" is not shown.
const QString kViewOfOneRow = QString::fromUtf8("Караоке файлы\n1    /m/a.kar Песня       \n");

TEST_F(TextViewTest, EachActivationFromAnotherWindowRendersAfreshButTheSettingsCommandKeepsTheContentOnce) {
  openTable();
  run(main(), "N26");
  activate(view());
  EXPECT_EQ(viewText(), kViewOfOneRow);
  EXPECT_EQ(view().view().font().pixelSize(), 13);

  // The typed text makes the two outcomes distinguishable: it vanishes if the view renders again
  // and stays if the content is kept.
  QTest::keyClicks(&view().view(), "typed");
  activate(main());
  activate(view());
  EXPECT_EQ(viewText(), kViewOfOneRow) << "typing is replaced by a fresh rendering";

  QTest::keyClicks(&view().view(), "typed");
  chooseCaption();
  run(view(), "SettingsTextFormat");
  EXPECT_EQ(view().mode(), TextViewMode::ShowTable) << "mode 1 stays";
  // The dialog has to become active first, or the return to the view would not be an activation
  // and nothing would be rendered.
  activate(program->textFormat());
  activate(view());
  EXPECT_EQ(viewText(), kViewOfOneRow + QString::fromUtf8("\n Всем привет!")) << "the new settings show";

  activate(main());
  // No answer is queued, so the open dialog is cancelled and the view is left empty, ready for the
  // typing below.
  run(main(), "N21");  // mode 2, open dialog cancelled
  activate(view());
  QTest::keyClicks(&view().view(), "kept");
  run(view(), "SettingsTextFormat");
  EXPECT_EQ(view().mode(), TextViewMode::KeepContent);
  activate(program->textFormat());
  activate(view());
  // An exact match shows two things: the cancelled open had emptied the view, and returning from
  // the settings rendered nothing over the typed text.
  EXPECT_EQ(viewText(), QStringLiteral("kept"));
  // Keeping the content lasts for one activation; the mode has already gone back, so the next one
  // renders the table.
  EXPECT_EQ(view().mode(), TextViewMode::ShowTable);
}

TEST_F(TextViewTest, WithoutATableEveryActivationAddsTheNoDataLine) {
  run(main(), "N21");
  activate(view());
  activate(main());
  activate(view());
  // Two activations give two lines: without a table the view appends its notice and does not clear
  // what is there.
  EXPECT_EQ(viewText(), QString::fromUtf8("Нет данных для отображения.\nНет данных для отображения."));
  // Even the open command asks for no file while there is no table, which is why the other file
  // tests call openTable() first.
  EXPECT_TRUE(dialogs.openFilters.empty());
  run(view(), "FilePrint");
  // Printing without data appends its own, shorter notice and does not reach the printer.
  EXPECT_TRUE(viewText().endsWith(QString::fromUtf8("\nНет данных.")));
  EXPECT_EQ(printer.printed, 0);
}

TEST_F(TextViewTest, OpenLoadsTextOrRichTextAndAnEmptyViewHidesAfterTheChoice) {
  openTable();
  const std::string plain = files.file("plain.txt");
  // The last CR LF ends the second line and does not start a third, so the view shows two lines
  // with no empty one after them.
  test::writeBytes(plain, utf8ToCp1251("первая\r\nвторая\r\n"));
  dialogs.openAnswers.push_back(plain);
  run(main(), "N21");
  activate(view());
  EXPECT_EQ(dialogs.openFilters.back(), "Текстовые файлы (*.txt);;Все файлы (*)");
  EXPECT_EQ(viewText(), QString::fromUtf8("первая\nвторая"));

  const std::string fifo = files.file("fifo.txt");
  // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
  // none does. A reader that did not check the file type first would hang the program.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {files.file("absent.txt"), fifo}) {
    // Bounds the wait to five seconds, so a blocked open shows up as a failed expectation and not
    // as a hung test run.
    const test::FifoWatchdog watchdog({fifo}, std::chrono::seconds(5));
    dialogs.openAnswers.push_back(path);
    run(view(), "FileOpen");
    EXPECT_FALSE(watchdog.fired()) << "the open waited for a writer";
  }
  // One message for each failed open, in the order of the loop: index 0 is the absent file and
  // index 1 the FIFO.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1], failureMessage(Failure::notRegularFile(fifo)));
  EXPECT_EQ(viewText(), QString::fromUtf8("первая\nвторая")) << "a failed open keeps the content";
  // An emptied view hides itself a little after the choice. Waiting the same 300 ms here and below
  // shows that a view with content stays while an empty one goes.
  QTest::qWait(300);
  EXPECT_TRUE(view().isVisible());

  activate(main());
  run(main(), "N21");  // cancelled: the emptied view goes
  activate(view());
  QTest::qWait(300);
  EXPECT_FALSE(view().isVisible());
}

TEST_F(TextViewTest, SaveModeWritesTheSaveRenderingAsRtfAndOpenReadsItBack) {
  openTable();
  const std::string saved = files.file("saved.txt");
  dialogs.saveAnswers.push_back(saved);
  run(main(), "N22");
  activate(view());
  EXPECT_EQ(dialogs.saveFilters.back(), "Текстовые файлы (*.txt)");
  EXPECT_EQ(dialogs.saveSuffixes.back(), "txt");
  // The content is RTF although the name ends in .txt, so a reader has to go by the first bytes
  // and not by the suffix.
  ASSERT_TRUE(test::readBytes(saved).starts_with("{\\rtf1"));
  const TextDocument read = readTextFile(saved, systemFileSystem()).toDocument();
  // The save form has no heading, which leaves the row and the closing empty paragraph.
  ASSERT_EQ(read.paragraphs.size(), 2u);
  // The performer stands where the view shows "a.kar", followed by a tab and one space for each of
  // the six empty cells.
  EXPECT_EQ(read.paragraphs[0].text(), "1    /m/Песня\t      ");

  // Emptied first, so that the text compared below can only have come from the file.
  view().view().clear();
  dialogs.openAnswers.push_back(saved);
  run(view(), "FileOpen");
  EXPECT_EQ(viewText(), QString::fromUtf8("1    /m/Песня\t      \n"));
}

TEST_F(TextViewTest, AFailedSaveNamesTheFileGivesTheSystemsTextAndKeepsTheView) {
  openTable();
  run(main(), "N26");
  activate(view());
  fileSystem.failWrites = true;
  const std::string saved = files.file("saved.txt");
  // Both the RTF and the Word save have to write through the injected file system; one that went
  // round it would succeed and leave a file behind.
  for (const char* command : {"FileSave", "FileSaveInWord"}) {
    dialogs.saveAnswers.push_back(saved);
    run(view(), command);
  }
  // Each command reports once, with the same text: the path, a colon and the system's wording for
  // a full disk.
  EXPECT_EQ(dialogs.messages, std::vector<std::string>(2, saved + ": " + systemErrorText(ENOSPC)));
  EXPECT_EQ(viewText(), kViewOfOneRow);
  EXPECT_FALSE(fs::exists(saved));
}

TEST_F(TextViewTest, EditItemsFollowUndoAndSelection) {
  openTable();
  run(main(), "N20");  // the table menu's item, as "Текстовый файл" does
  activate(view());
  auto* undo = view().findChild<QAction*>("EditUndo");
  auto* copy = view().findChild<QAction*>("EditCopy");
  auto* cut = view().findChild<QAction*>("EditCut");
  EXPECT_FALSE(undo->isEnabled()) << "a rendering is not an edit";
  EXPECT_FALSE(copy->isEnabled());
  QTest::keyClicks(&view().view(), "x");
  EXPECT_TRUE(undo->isEnabled());
  run(view(), "EditSelectAll");
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_TRUE(cut->isEnabled());
  // Cutting has to fill the clipboard as well as empty the view, since the paste below brings the
  // same text back. It also ends the selection, which disables copying again.
  run(view(), "EditCut");
  EXPECT_EQ(viewText(), QString());
  EXPECT_FALSE(copy->isEnabled());
  run(view(), "EditPaste");
  EXPECT_TRUE(viewText().startsWith(QString::fromUtf8("Караоке файлы")));
}

// Past what the editor lays out in about a second, a file opens read-only in the view that lays out only
// the lines it shows; there the keys, the mouse, the menu's copy and the file commands still work.
TEST_F(TextViewTest, ABigFileOpensInTheLargeFileViewWhereKeysMouseCopyAndSavingWork) {
  openTable();
  std::string bytes;
  // Pure ASCII with single line feeds, so a byte offset in `bytes` is also a cursor position in
  // the view; the comparisons below rely on this.
  for (int line = 0; line < 30'000; ++line) bytes += "line " + std::to_string(line) + "\n";
  const std::string big = files.file("big.txt");
  test::writeBytes(big, bytes);
  dialogs.openAnswers.push_back(big);
  run(main(), "N21");
  activate(view());
  ASSERT_TRUE(view().showsLargeFile());
  PackedTextView& large = view().largeFileView();
  EXPECT_TRUE(viewText().isEmpty()) << "the editor holds no second copy";
  // Pasting, cutting and undo have no use in a read-only view, and copying waits for a selection.
  for (const char* item : {"EditUndo", "EditPaste", "EditCut", "EditCopy"})
    EXPECT_FALSE(view().findChild<QAction*>(item)->isEnabled()) << item;

  QTest::keyClick(&large, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(large.cursorPosition(), 5u) << "the next word";
  const std::size_t endOf10 = bytes.find("line 10\n") + 7;
  QTest::keyClick(&large, Qt::Key_Home, Qt::ControlModifier);
  for (int line = 0; line < 10; ++line) QTest::keyClick(&large, Qt::Key_Down);
  QTest::keyClick(&large, Qt::Key_End);
  ASSERT_EQ(large.cursorPosition(), endOf10);
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) QTest::keyClick(&large, key);
  EXPECT_EQ(large.cursorPosition(), endOf10) << "the column is kept across the shorter \"line 9\"";
  QTest::keyClick(&large, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&large, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(large.selectedText(), "line 0\n");
  EXPECT_TRUE(view().findChild<QAction*>("EditCopy")->isEnabled());
  QTest::keyClick(&large, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 0\n"));

  // Measures the height of one line separately with the view's font, so the expectations do not
  // depend on the view's own arithmetic.
  QTextLayout probe(QStringLiteral("x"), large.font());
  probe.beginLayout();
  QTextLine probeLine = probe.createLine();
  probeLine.setLineWidth(100);
  const qreal lineHeight = probeLine.height();
  probe.endLayout();
  QTest::keyClick(&large, Qt::Key_End, Qt::ControlModifier);
  // The end is before the final line feed, so the cursor does not move to an empty line after the
  // text.
  EXPECT_EQ(large.cursorPosition(), bytes.size() - 1);
  // Every line ends in a line feed, so counting them from the top position gives the number of
  // lines from the first one shown to the last of the file.
  const auto linesFromTheTop = std::count(bytes.begin() + static_cast<long>(large.topPosition()), bytes.end(), '\n');
  EXPECT_LE(linesFromTheTop * lineHeight, large.viewport()->height()) << "the last line is shown whole";
  // One more line would not fit, give or take 8 pixels, so the view does not stop with a gap below
  // the text.
  EXPECT_GT((linesFromTheTop + 1) * lineHeight, large.viewport()->height() - 8) << "and the view is full";
  EXPECT_EQ(large.verticalScrollBar()->value(), large.verticalScrollBar()->maximum());
  QTest::keyClick(&large, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(large.selectedText(), "line 29999");
  const std::size_t top = large.topPosition();
  QTest::keyClick(&large, Qt::Key_PageUp);
  EXPECT_LT(large.topPosition(), top);

  QTest::keyClick(&large, Qt::Key_Home, Qt::ControlModifier);
  QTest::mouseClick(large.viewport(), Qt::LeftButton, {}, QPoint(1, static_cast<int>(4 + 2.5 * lineHeight)));
  EXPECT_EQ(large.cursorPosition(), bytes.find("line 2\n"));
  QTest::mouseClick(large.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    QPoint(1, static_cast<int>(4 + 3.5 * lineHeight)));
  EXPECT_EQ(large.selectedText(), "line 2\n");
  QTest::mouseDClick(large.viewport(), Qt::LeftButton, {}, QPoint(10, static_cast<int>(4 + 2.5 * lineHeight)));
  EXPECT_EQ(large.selectedText(), "line") << "a double click takes the word";
  QTest::mousePress(large.viewport(), Qt::LeftButton, {}, QPoint(1, static_cast<int>(4 + 0.5 * lineHeight)));
  const QPointF below(1, large.viewport()->height() + 20);
  // Built by hand so that the event carries the held left button together with a point outside the
  // viewport.
  QMouseEvent drag(QEvent::MouseMove, below, large.viewport()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(large.viewport(), &drag);
  for (int wait = 0; wait < 250 && large.cursorPosition() <= bytes.find("line 3\n"); ++wait) QTest::qWait(20);
  QTest::mouseRelease(large.viewport(), Qt::LeftButton, {}, QPoint(1, large.viewport()->height() + 20));
  EXPECT_GT(large.cursorPosition(), bytes.find("line 3\n")) << "a drag held below the view goes on by itself";
  run(view(), "EditSelectAll");
  // Select all leaves out the final line feed, matching the last position the cursor can take.
  EXPECT_EQ(large.selectedText(), bytes.substr(0, bytes.size() - 1));

  const std::string saved = files.file("saved.txt");
  dialogs.saveAnswers.push_back(saved);
  run(view(), "FileSave");
  // Reading the saved file back checks the paragraph count and the last line, so a save that
  // stopped early would be noticed.
  const PackedText read = readTextFile(saved, systemFileSystem());
  ASSERT_EQ(read.paragraphCount(), 30'000u);
  EXPECT_EQ(read.paragraph(29'999).text(), "line 29999");
  run(view(), "FilePrintFromWord");
  ASSERT_EQ(wordProcessor.printed.size(), 1u);
  // The word processor gets the text with a line feed after every paragraph, so the final one,
  // absent from the selection, is there again.
  EXPECT_EQ(wordProcessor.printed[0], bytes);

  const std::string small = files.file("small.txt");
  test::writeBytes(small, "small\n");
  dialogs.openAnswers.push_back(small);
  run(view(), "FileOpen");
  // A small file brings the editor back in the same window, and the items that the read-only view
  // had disabled work again.
  EXPECT_FALSE(view().showsLargeFile());
  EXPECT_EQ(viewText(), QStringLiteral("small"));
  EXPECT_TRUE(view().findChild<QAction*>("EditPaste")->isEnabled());
}

TEST_F(TextViewTest, PrintRendersTheTableAfreshIntoThePrinter) {
  openTable();
  chooseCaption();
  run(main(), "N51");
  EXPECT_TRUE(view().isVisible());
  // Checked before the possible skip below, so the command itself is tested even where pdftotext
  // is missing.
  EXPECT_EQ(printer.printed, 1);
  const auto text = pdfText(files.file("printed.pdf"));
  if (!text) GTEST_SKIP() << "pdftotext is not installed";
  EXPECT_NE(text->find("Список файлов от "), std::string::npos) << *text;
  EXPECT_NE(text->find("/m/a.kar Песня"), std::string::npos) << *text;
  EXPECT_NE(text->find("Всем привет!"), std::string::npos) << *text;
  EXPECT_EQ(text->find("Караоке файлы"), std::string::npos) << "the print has no view heading";
}

// As in the view and the RTF file, the lines into which a long row wraps start past its number.
TEST_F(TextViewTest, APrintedRowThatWrapsHangsPastItsNumber) {
  std::string words;
  // Forty words are too long for one printed line, so the row has to wrap.
  for (int word = 1; word <= 40; ++word) words += "word" + std::to_string(word) + " ";
  const std::string list = files.file("long.mlv");
  test::writeBytes(list, "Melvorin file..\r\n2\r\n10\r\n1\r\na.kar\r\n/m/\r\n" + words +
                             "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nRussia\r\n");
  dialogs.openAnswers.push_back(list);
  run(main(), "N8");
  activate(main());
  run(main(), "N51");
  ASSERT_EQ(printer.printed, 1);
  const auto printed = test::pdfWords(files.file("printed.pdf"));
  if (!printed) GTEST_SKIP() << "pdftotext is not installed";
  const auto number = std::find_if(printed->begin(), printed->end(),
                                   [](const test::PdfWord& word) { return word.text == QStringLiteral("1."); });
  // Must come before the next search, whose condition reads through `number`.
  ASSERT_NE(number, printed->end());
  // The first word of the second line of the row.
  const auto wrapped = std::find_if(number, printed->end(), [&number](const test::PdfWord& word) {
    // A word whose top is below the bottom of the number lies on a later line; the prefix keeps
    // out anything that is not part of the row's long cell.
    return word.top > number->bottom && word.text.startsWith(QStringLiteral("word"));
  });
  ASSERT_NE(wrapped, printed->end());
  // Starting to the right of the number's right edge shows the hanging indent; without it the
  // wrapped line would start level with "1.".
  EXPECT_GT(wrapped->left, number->right) << wrapped->text.toStdString();
}

TEST_F(TextViewTest, WordCommandsOfTheMainWindowRenderTheTableAndOfTheViewTakeItsText) {
  openTable();
  run(main(), "Word1");
  ASSERT_EQ(wordProcessor.shown.size(), 1u);
  // A .docx file is a ZIP package, and those start with the letters PK.
  EXPECT_TRUE(wordProcessor.shownPackage.starts_with("PK"));
  EXPECT_TRUE(wordProcessor.shown[0].ends_with(".docx"));
  EXPECT_FALSE(view().isVisible());

  const std::string docx = files.file("table.docx");
  dialogs.saveAnswers.push_back(docx);
  run(main(), "Word2");
  EXPECT_EQ(dialogs.saveFilters.back(), "Документ Word (*.docx)");
  EXPECT_EQ(dialogs.saveSuffixes.back(), "docx");
  EXPECT_TRUE(test::readBytes(docx).starts_with("PK"));

  run(main(), "N28");
  ASSERT_EQ(wordProcessor.printed.size(), 1u);
  // Each paragraph ends in a line feed here, the closing empty one too, hence two at the end where
  // the editor's text has one.
  EXPECT_EQ(wordProcessor.printed[0], "Караоке файлы\n1    /m/a.kar Песня       \n\n");

  run(main(), "N26");
  activate(view());
  QTest::keyClicks(&view().view(), "typed ");
  run(view(), "FilePrintFromWord");
  ASSERT_EQ(wordProcessor.printed.size(), 2u);
  // From the view, the command takes the text as edited; a fresh rendering of the table would have
  // lost the typed word.
  EXPECT_NE(wordProcessor.printed[1].find("typed"), std::string::npos) << wordProcessor.printed[1];
  EXPECT_TRUE(view().isVisible());
  const std::string viewDocx = files.file("view.docx");
  dialogs.saveAnswers.push_back(viewDocx);
  run(view(), "FileSaveInWord");
  EXPECT_TRUE(fs::exists(viewDocx));
  EXPECT_TRUE(dialogs.messages.empty());
}

// The files this process made in the program's temporary folder, which the other test programs running
// at the same time share.
std::size_t temporaryFileCount() {
  const std::string& folder = PrivateTemporaryFolder::ofThisRun().path();
  // File names in the folder start with the process number and a dash, which separates this run's
  // files from those of test programs running beside it.
  const std::string ours = std::to_string(::getpid()) + "-";
  return static_cast<std::size_t>(std::count_if(
      fs::directory_iterator(folder), fs::directory_iterator(),
      [&](const fs::directory_entry& entry) { return entry.path().filename().string().starts_with(ours); }));
}

TEST_F(TextViewTest, WordDocumentsGoToTheProgramsOwnFolderAndNoneWhenThereIsNoPrinter) {
  openTable();
  run(main(), "Word1");
  ASSERT_EQ(wordProcessor.shown.size(), 1u);
  EXPECT_EQ(fs::path(wordProcessor.shown[0]).parent_path(), PrivateTemporaryFolder::ofThisRun().path());
  // The mask leaves only the read, write and execute bits, so the comparison demands exactly 0700:
  // full access for the owner and none for others.
  EXPECT_EQ(fs::status(PrivateTemporaryFolder::ofThisRun().path()).permissions() & fs::perms::all,
            fs::perms::owner_all);

  printer.installed = false;
  const std::size_t before = temporaryFileCount();
  run(main(), "N28");
  EXPECT_TRUE(wordProcessor.printed.empty());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"no printer"});
  // The printer is asked before the document is made; in the opposite order a temporary file could
  // be left behind after the refusal.
  EXPECT_EQ(temporaryFileCount(), before);
}

// A stand-in for LibreOffice first on the PATH: it notes its arguments and ends with `status`.
class FakeOffice {
 public:
  // Changes PATH for the whole process, so the object should live only around the call it serves.
  explicit FakeOffice(int status) : oldPath_(qgetenv("PATH")) {
    const fs::path script = folder_.path() / "soffice";
    // Writes one argument per line into the script's own folder, so a path that had been split at
    // its spaces would show as several lines.
    test::writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\nexit " +
                                 std::to_string(status) + "\n");
    fs::permissions(script, fs::perms::owner_all);
    // Put in front, so this script is found before an installed office; the old entries stay
    // because the script itself needs dirname.
    qputenv("PATH", QByteArray::fromStdString(folder_.path().string()) + ":" + oldPath_);
  }
  ~FakeOffice() { qputenv("PATH", oldPath_); }
  // To be called while the object lives, as the recorded arguments go with its folder.
  std::string arguments() const { return test::readBytes(folder_.path() / "arguments"); }

 private:
  test::TempFolder folder_;
  QByteArray oldPath_;
};

TEST(DesktopWordProcessor, ShowsThroughTheDesktopLauncherAndFailsWhenItStartsNothing) {
  test::TempFolder folder;
  PdfPrinter printer(folder.file("unused.pdf"));
  test::FakeDesktopLauncher launcher;
  DesktopWordProcessor processor(printer, launcher);
  const std::string document = folder.file("a.docx");
  // No result is queued for this first call, and the fake launcher then reports success.
  processor.show(document);
  EXPECT_EQ(launcher.opened, std::vector<std::string>{document});
  for (const LaunchResult failure :
       {LaunchResult::MissingFile, LaunchResult::NoApplication, LaunchResult::LauncherFailed}) {
    launcher.results.push_back(failure);
    // Each unsuccessful result has to become an exception, which is how the calling command learns
    // that nothing was opened.
    EXPECT_THROW(processor.show(document), Failure);
  }
}

TEST(DesktopWordProcessor, PrintsThroughLibreOfficeWithThePathAsOneArgument) {
  test::TempFolder folder;
  PdfPrinter printer(folder.file("fallback.pdf"));
  test::FakeDesktopLauncher launcher;
  DesktopWordProcessor processor(printer, launcher);
  // Spaces, quotes, a semicolon and $( ) would be split or interpreted if the command went through
  // a shell; they arrive unchanged only when the path is passed as a single argument.
  const std::string document = folder.file("a name; with $(spaces) 'quotes'.docx");
  {
    const FakeOffice office(0);
    processor.print(document, "text");
    EXPECT_EQ(office.arguments(), "--headless\n-p\n" + document + "\n");
    // The fallback printer stays unused when the office succeeds; otherwise the document would be
    // printed twice.
    EXPECT_EQ(printer.printed, 0);
  }
  {
    const FakeOffice office(1);
    // An exit status other than zero counts as a failed print and has to reach the caller.
    EXPECT_THROW(processor.print(document, "text"), Failure);
  }
}

TEST(QtRichText, DocumentsGoIntoQtAndComeBackWithTheirAttributes) {
  CharFormat bold;
  bold.bold = true;
  CharFormat big;
  big.italic = big.underline = true;
  // 21 half points are 10.5 points, a size that would be lost if it were rounded to whole points
  // on the way.
  big.halfPoints = 21;
  // Covers what a conversion easily loses: neighbouring runs with different formats, a tab, a line
  // break inside a paragraph, a paragraph without runs, negative indents, and a character that
  // takes two UTF-16 units.
  const TextDocument document{{
      {{Alignment::Center, 0, 0, 0}, {{"Караоке файлы", bold}}},
      {{Alignment::Left, 300, -300, 0}, {{"1    a ", {}}, {"жирно", bold}, {" и\tкрупно", big}}},
      {{Alignment::Left, 300, -300, 0}, {{"2    две\nстроки", {}}}},
      {{Alignment::Right, 360, 45, 405}, {}},
      {{Alignment::Justify, 0, 0, 0}, {{"日本 🎵", big}}},
  }};
  QTextDocument qt;
  loadDocument(qt, document);
  // The line break in "две\nстроки" must stay inside its block; as a paragraph break it would give
  // six.
  EXPECT_EQ(qt.blockCount(), 5);
  // Loading must leave nothing to undo, or the first undo would take away the loaded document
  // instead of an edit.
  EXPECT_FALSE(qt.isUndoAvailable());
  // Compares whole documents, so formats, indents and the division into runs must all come back
  // unchanged, not only the text.
  EXPECT_EQ(documentOf(qt), document);
}

}  // namespace
}  // namespace melvorin
