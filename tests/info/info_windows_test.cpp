// The help window, About and the karaoke pop-up, driven through their controls on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <optional>

#include "info/about_window.h"
#include "info/help_window.h"
#include "info/karaoke_popup.h"
#include "info/splash_window.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"
#include "platform/message_sink.h"
#include "store/program_settings.h"
#include "support/pdf_words.h"
#include "support/temp_folder.h"
#include "widgets/page_printer.h"
#include "widgets/tool_tip_switch.h"

// In the global namespace because QString lives there and gtest looks the printer up by its
// argument's type.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace melvorin {
namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Copies every text, since a string_view need not stay valid after the call.
class RecordedMessages final : public MessageSink {
 public:
  std::vector<std::string> texts;  // Windows-1251
  void message(std::string_view text) override { texts.emplace_back(text); }
};

// Keeps the document it is given; fails when told to.
class RecordingPrinter final : public PagePrinter {
 public:
  // The last document printed, owned here; null until the first successful print.
  std::unique_ptr<QTextDocument> printed;
  std::optional<Failure> failure;

  void checkReady() const override {}
  void print(const QTextDocument& document) override {
    // Throws before the copy, so a failed print leaves the document kept earlier as it was.
    if (failure) throw *failure;
    // Clones because the caller owns the document and may destroy it once print() returns. The
    // clone has no parent, so the pointer alone owns it.
    printed.reset(document.clone());
  }
  // Help prints a whole document; a call of the page-by-page form fails the test.
  void print(const QPageSize&, const std::function<bool(QPagedPaintDevice&)>&) override { ADD_FAILURE(); }
};

// Sends a real click to the viewport, where the list receives its mouse events. The row must be
// scrolled into view, as the rectangle is in viewport coordinates.
void clickItem(QListWidget& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

TEST(AboutWindow, CentresItsLinesShowsTheShutdownAndTheSplash) {
  ProgramSettings settings;
  const NumericDateTimeTexts texts;
  TSplashForm splash;
  TForm5 about(settings, texts, splash);
  about.show();
  EXPECT_EQ(about.size(), QSize(457, 344));
  // With fresh settings the shutdown time is zero, which is 30.12.1899 at midnight, so no time
  // follows the date.
  EXPECT_EQ(about.findChild<QLabel*>("Label7")->text(), q("Время последнего выключения программы: 30.12.1899"));
  EXPECT_TRUE(about.findChild<QTextEdit*>("Memo1")->toPlainText().endsWith(
      q("© 2026 Разработчики Melvorin. Программа свободная: её можно распространять и изменять на условиях GNU "
        "General Public License версии 3 или (по Вашему выбору) любой более поздней версии.")));
  for (const char* name : {"Label2", "Label3", "Button1"}) {
    const QWidget& control = *about.findChild<QWidget*>(name);
    // Both halves are rounded down separately, as in 457 / 2 = 228; (width - control width) / 2
    // could differ by a pixel.
    EXPECT_EQ(control.x(), about.width() / 2 - control.width() / 2) << name;
  }
  for (const char* link : {"Label6", "Label4"}) {
    // Hidden before each click, so that the second link cannot pass on the splash the first one
    // opened.
    splash.hide();
    QTest::mouseClick(about.findChild<QLabel*>(link), Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible()) << link;
  }
  about.findChild<QPushButton*>("Button1")->click();
  EXPECT_FALSE(about.isVisible());
}

TEST(KaraokePopup, HidesOnAClickOnItsTextAndWhenAnotherWindowBecomesActive) {
  QWidget wizard;
  wizard.setGeometry(200, 150, 400, 300);
  QLabel link(&wizard);
  link.move(10, 250);
  TForm22 popup;
  popup.showOver(wizard, link);
  EXPECT_TRUE(popup.isVisible());
  // The link's place inside the wizard is added to the wizard's place on the screen: (200, 150) +
  // (10, 250) = (210, 400).
  EXPECT_EQ(popup.pos(), wizard.geometry().topLeft() + QPoint(10, 250));
  // The whole text shows, whatever font the system gives: nothing to scroll to.
  auto* text = popup.findChild<QTextEdit*>("Memo1");
  EXPECT_EQ(popup.width(), 493);
  EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
  EXPECT_GE(text->viewport()->height(), text->document()->size().height());
  QTest::mouseClick(popup.findChild<QTextEdit*>("Memo1")->viewport(), Qt::LeftButton);
  EXPECT_FALSE(popup.isVisible());

  // Opened a second time, which also shows that hiding by a click does not spoil the window for
  // later use.
  popup.showOver(wizard, link);
  // Sent by hand, so the test does not depend on a window system moving the activation.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&popup, &deactivate);
  EXPECT_FALSE(popup.isVisible());
}

// Fixture with the help window shown and its printer, messages and hint pauses replaced or held by
// the test.
class HelpWindowTest : public ::testing::Test {
 protected:
  HelpWindowTest() {
    toolTips.install();
    help.show();
  }
  // Controls are found by object name; a renamed control would give a null pointer here.
  QListWidget& topics() { return *help.findChild<QListWidget*>("ListBox1"); }
  QListWidget& subTopics() { return *help.findChild<QListWidget*>("ListBox2"); }
  QString question() { return help.findChild<QLabel*>("Label3")->text(); }

  RecordingPrinter printer;
  RecordedMessages messages;
  ToolTipSwitch toolTips;
  // Declared last: it is built on the printer, messages and switch above, and has to be destroyed
  // before them.
  THelp help{printer, messages, toolTips, nullptr};
};

TEST_F(HelpWindowTest, TopicsSwitchTheSubTopicsAndTheAnswer) {
  ASSERT_EQ(topics().count(), 5);
  // Nothing is chosen yet, so there is nothing to print.
  EXPECT_FALSE(help.findChild<QPushButton*>("Button2")->isEnabled());
  struct Step {
    int topic;
    bool subTopicsShown;
    int subTopicCount;
    const char* question;
  };
  // Goes from 25 sub-topics to 4 and then to none, so entries left over from the topic before
  // would show in the count.
  const Step steps[] = {
      {2, true, 25, "Вопрос: Главное меню (основные функции программы)...."},
      {3, true, 4, "Вопрос: Рекомендации...."},
      {1, false, 0, "Вопрос: Как это все работает?"},
  };
  for (const Step& step : steps) {
    clickItem(topics(), step.topic);
    EXPECT_EQ(subTopics().isVisible(), step.subTopicsShown) << step.question;
    EXPECT_EQ(subTopics().count(), step.subTopicCount) << step.question;
    // A new topic must leave no sub-topic selected, or the list would not match the question
    // shown.
    EXPECT_EQ(subTopics().currentRow(), -1) << step.question;
    EXPECT_EQ(question(), q(step.question));
  }
  EXPECT_TRUE(help.findChild<QPushButton*>("Button2")->isEnabled());

  clickItem(topics(), 2);
  clickItem(subTopics(), 0);
  EXPECT_EQ(question(), q("Вопрос: Главное меню (основные функции программы) > Как построено описание"));
  EXPECT_EQ(help.findChild<QLabel*>("Label4")->text(), q("Ответ:"));
  EXPECT_EQ(
      help.findChild<QTextEdit*>("RichEdit1")->toPlainText(),
      q("Описание построено следующим образом:\nCначала следуют названия пунктов главного меню, затем подменю и т. "
        "д."));
}

TEST_F(HelpWindowTest, CutOffItemsShowTheirFullTextOverThem) {
  clickItem(topics(), 2);
  // Asks for the hint of a row and returns its text and place, or an empty pair when no hint
  // shows. The event is sent straight to the viewport, so no wake-up delay has to pass.
  auto tipFor = [this](int row) {
    QListWidget& list = subTopics();
    // A row outside the visible part would give a point that is not over the list.
    list.scrollToItem(list.item(row));
    const QPoint inside = list.visualItemRect(list.item(row)).center();
    QHelpEvent request(QEvent::ToolTip, inside, list.viewport()->mapToGlobal(inside));
    QApplication::sendEvent(list.viewport(), &request);
    // The hint is a label too, told from the window's own labels by being a window itself.
    for (QLabel* tip : help.findChildren<QLabel*>())
      if (tip->isWindow() && tip->isVisible()) return std::make_pair(tip->text(), tip->pos());
    return std::make_pair(QString(), QPoint());
  };
  const int wide = 18;  // "Настройки > Общие настройки (кроме экспорта в MS Excel)"
  const auto [text, position] = tipFor(wide);
  EXPECT_EQ(text, q("Настройки > Общие настройки (кроме экспорта в MS Excel)"));
  QListWidget& list = subTopics();
  const QRect item = list.visualItemRect(list.item(wide));
  // One pixel right of the list's edge and one above the row, the same offsets that
  // cutOffItemHintPosition gives.
  EXPECT_EQ(position, list.viewport()->mapToGlobal(QPoint(1, item.top() - 1)));

  // Shown under the pointer, the hint makes the window system send a leave: the pointer is still there.
  QCursor::setPos(list.viewport()->mapToGlobal(item.center()));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list.viewport(), &leave);
  const auto visibleTip = [this] {
    for (QLabel* tip : help.findChildren<QLabel*>())
      if (tip->isWindow() && tip->isVisible()) return true;
    return false;
  };
  EXPECT_TRUE(visibleTip());
  QCursor::setPos(list.viewport()->mapToGlobal(QPoint(-20, -20)));
  QApplication::sendEvent(list.viewport(), &leave);
  EXPECT_FALSE(visibleTip());
  // Relies on the hint having been hidden just above; tipFor returns any visible one, even that of
  // another row.
  EXPECT_EQ(tipFor(3).first, QString());  // "Файл > Открыть файл списка..." fits
}

TEST_F(HelpWindowTest, HasTheProgramsHintPausesWhileActiveAndPutsThemBackAfter) {
  // Belongs to no help window, so its delay shows that the pauses apply to the whole program while
  // help is active.
  QPushButton elsewhere;  // a control of another window
  auto showPause = [&elsewhere] {
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &elsewhere);
  };
  const int systemShowPause = showPause();
  // If the system's delay were 300 already, the steps below could not tell a change from none.
  ASSERT_NE(systemShowPause, 300);
  struct Step {
    QEvent::Type event;
    HintPauses pauses;
    int showPause;
  };
  // Activation and deactivation each come twice. Were the pauses saved again on the second
  // activation, the saved ones would be help's own 300 and 5000, and the first deactivation would
  // put back the wrong values.
  const Step steps[] = {
      {QEvent::WindowActivate, {300, 5000}, 300},
      {QEvent::WindowActivate, {300, 5000}, 300},  // a second activation keeps the pauses from before
      {QEvent::WindowDeactivate, {}, systemShowPause},
      {QEvent::WindowDeactivate, {}, systemShowPause},
  };
  for (const Step& step : steps) {
    QEvent event(step.event);
    QApplication::sendEvent(&help, &event);
    EXPECT_EQ(toolTips.pauses(), step.pauses) << step.event;
    EXPECT_EQ(showPause(), step.showPause) << step.event;
  }

  // The pauses before the help are whatever the program had, not only the system's.
  toolTips.setPauses({.show = 700, .hide = 2500});
  for (QEvent::Type type : {QEvent::WindowActivate, QEvent::WindowDeactivate}) {
    QEvent event(type);
    QApplication::sendEvent(&help, &event);
  }
  EXPECT_EQ(toolTips.pauses(), (HintPauses{700, 2500}));
}

TEST_F(HelpWindowTest, PrintsTheHeadingTheQuestionAndTheAnswer) {
  clickItem(topics(), 3);
  clickItem(subTopics(), 3);
  help.findChild<QPushButton*>("Button2")->click();
  ASSERT_TRUE(printer.printed);
  const QString answer = help.findChild<QTextEdit*>("RichEdit1")->toPlainText();
  // The text starts with an empty line, which is why the heading is block 1 and not block 0 below.
  EXPECT_EQ(printer.printed->toPlainText(),
            QStringLiteral("\nMelvorin -- ") + q("Помощь\nВопрос: Рекомендации > От автора\n") + answer);
  const QTextBlock heading = printer.printed->findBlockByNumber(1);
  EXPECT_EQ(heading.blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_TRUE(heading.charFormat().font().bold());
  EXPECT_EQ(printer.printed->lastBlock().blockFormat().alignment(), Qt::AlignLeft);
  EXPECT_TRUE(messages.texts.empty());

  // On paper the texts are as high as on a screen of 96 dots per inch: the answer's 10 pixels are 7.5
  // points, the heading's 14 are 10.5 (a word's box is some 15 % higher than its font's size).
  const test::TempFolder folder;
  test::printToPdf(*printer.printed, folder.file("help.pdf"));
  const auto words = test::pdfWords(folder.file("help.pdf"));
  if (!words) GTEST_SKIP() << "pdftotext is not installed";
  ASSERT_GT(words->size(), 4u);
  EXPECT_EQ(words->front().text, QStringLiteral("Melvorin"));
  // About 12.1 points are expected. Were the 14 pixels taken as points, the word would be some 16
  // high, well outside the 1.5 allowed.
  EXPECT_NEAR(words->front().height(), 10.5 * 1.15, 1.5);
  // The last word of the answer, before the page's number.
  const QString last = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts).last().trimmed();
  // Searches from the end of the document, which passes over the page's number. endsWith also
  // accepts a PDF word that holds only the tail of the answer's last word.
  const auto answerEnd = std::find_if(words->rbegin(), words->rend(),
                                      [&last](const test::PdfWord& word) { return last.endsWith(word.text); });
  ASSERT_NE(answerEnd, words->rend()) << last.toStdString();
  // About 8.6 points are expected; 10 pixels taken as 10 points would give 11.5 and fail.
  EXPECT_NEAR(answerEnd->height(), 7.5 * 1.15, 1.5) << last.toStdString();

  // From here on print() throws. The window has to catch that and pass the failure's text to the
  // sink, which was empty until now, so exactly one message is expected.
  printer.failure = Failure::conversion("no printer");
  help.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(messages.texts, std::vector<std::string>{"no printer"});
}

}  // namespace
}  // namespace melvorin
