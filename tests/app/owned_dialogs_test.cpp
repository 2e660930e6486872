// Qt's own dialogs and message boxes belong to the window that opens them, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>

#include "app/main_window.h"
#include "app/program.h"
#include "app/qt_user_dialogs.h"
#include "app/start_wizard.h"
#include "file_ops/copy_dialog.h"
#include "info/help_window.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "search/find_dialog.h"
#include "store/settings_dialog.h"
#include "support/temp_folder.h"
#include "text/text_view_window.h"
#include "widgets/page_printer.h"

namespace melvorin {
namespace {

namespace fs = std::filesystem;

// Answers each modal dialog that opens with the next answer, or cancels it when none is left, and
// records the window it belongs to.
class DialogAnswerer {
 public:
  using Answer = std::function<void(QDialog&)>;

  DialogAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenDialog(); });
    timer_.start();
  }

  static Answer choose(const std::string& path) {
    return [path](QDialog& dialog) {
      auto& files = dynamic_cast<QFileDialog&>(dialog);
      files.selectFile(QString::fromStdString(path));
      dialog.accept();  // QFileDialog's own accept, which takes the selected name
    };
  }

  std::deque<Answer> answers;
  std::vector<QWidget*> owners;

 private:
  void answerOpenDialog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A dialog on the stack may take the place of the last one: the property tells them apart.
    if (dialog == nullptr || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    owners.push_back(dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr);
    if (answers.empty()) {
      dialog->reject();
      return;
    }
    const Answer answer = std::move(answers.front());
    answers.pop_front();
    answer(*dialog);
  }

  QTimer timer_;
};

class FailingPrinter final : public PagePrinter {
 public:
  void checkReady() const override {}
  void print(const QTextDocument&) override { fail(); }
  void print(const QPageSize&, const std::function<bool(QPagedPaintDevice&)>&) override { fail(); }

 private:
  static void fail() { throw Failure::conversion(utf8ToCp1251("Принтер не принял документ.")); }
};

class OwnedDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program =
        std::make_unique<Program>(config.file("prop.dat"), dialogs, "/home/test", OutputDevices{.printer = &printer});
    dialogs.setParent(&main());
    program->show();
    activate(main());
    program->wizard().hide();
  }
  void TearDown() override { program.reset(); }

  TForm4& main() { return program->mainWindow(); }
  TForm8& view() { return program->textView(); }

  static void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(20);
  }
  static void trigger(QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // Long enough for the activation handlers and the view's hiding of an empty view to have run.
  static void settle() { QTest::qWait(300); }

  // One dialog opened since the last look, it belonged to `window`, and `window` is active again.
  void expectReturnedTo(QWidget& window) {
    settle();
    ASSERT_EQ(answerer.owners.size(), ++dialogsSeen);
    EXPECT_EQ(answerer.owners.back(), &window);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 3000));
  }

  // One row: folder /m/, a.kar.
  void openTable() {
    const std::string list = files.file("songs.mlv");
    test::writeBytes(list, "Melvorin file..\r\n2\r\n10\r\n1\r\na.kar\r\n/m/\r\n" + utf8ToCp1251("Песня") +
                               "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nRussia\r\n");
    answerer.answers.push_back(DialogAnswerer::choose(list));
    trigger(main(), "N8");
    expectReturnedTo(main());
  }

  test::TempFolder config;
  test::TempFolder files;
  QtUserDialogs dialogs;
  FailingPrinter printer;
  DialogAnswerer answerer;
  std::size_t dialogsSeen = 0;
  std::unique_ptr<Program> program;
};

TEST_F(OwnedDialogsTest, TheTextViewsOwnDialogsReturnToItWithoutASwitch) {
  openTable();
  trigger(main(), "N26");  // mode 1: the table, then typing
  activate(view());
  QTest::keyClicks(&view().view(), "typed");
  trigger(view(), "FileSave");  // cancelled
  expectReturnedTo(view());
  EXPECT_TRUE(view().view().toPlainText().contains(QStringLiteral("typed"))) << "no fresh rendering";

  const std::string text = files.file("text.txt");
  test::writeBytes(text, "from the file\r\n");
  activate(main());
  answerer.answers.push_back(DialogAnswerer::choose(text));
  trigger(main(), "N21");  // mode 2: the open dialog once, and the file shown
  expectReturnedTo(view());
  EXPECT_TRUE(view().isVisible());
  EXPECT_EQ(view().view().toPlainText(), QStringLiteral("from the file"));

  activate(main());
  trigger(main(), "N22");  // mode 3: the save dialog once
  answerer.answers.push_back(DialogAnswerer::choose(files.file("saved.txt")));
  expectReturnedTo(view());
  EXPECT_TRUE(fs::exists(files.file("saved.txt")));

  // A failure of the view's own command is told over the view, and the view stays as it was.
  trigger(view(), "FilePrint");
  expectReturnedTo(view());
  EXPECT_TRUE(view().isVisible());
}

TEST_F(OwnedDialogsTest, TheOtherWindowsDialogsReturnToThem) {
  openTable();
  TForm19& find = program->find();
  trigger(main(), "N52");
  activate(find);
  find.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("nowhere"));
  find.findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->setChecked(true);
  find.findChild<QPushButton*>(QStringLiteral("Button1"))->click();  // "not found"
  expectReturnedTo(find);
  find.hide();

  trigger(main(), "N47");
  auto* copy = main().findChild<TForm15*>();
  activate(*copy);
  copy->findChild<QPushButton*>(QStringLiteral("Button1"))->click();  // the folder chooser, cancelled
  expectReturnedTo(*copy);
  copy->hide();

  trigger(main(), "N18");
  auto* general = main().findChild<TForm10*>();
  activate(*general);
  auto* description = general->findChild<QWidget*>(QStringLiteral("StaticText1"));
  for (int click = 0; click < 12; ++click) QTest::mouseClick(description, Qt::LeftButton);
  expectReturnedTo(*general);
  general->hide();

  THelp& help = program->help();
  trigger(main(), "N6");
  activate(help);
  help.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(0);
  help.findChild<QPushButton*>(QStringLiteral("Button2"))->setEnabled(true);
  help.findChild<QPushButton*>(QStringLiteral("Button2"))->click();  // the printer fails
  expectReturnedTo(help);
}

}  // namespace
}  // namespace melvorin
