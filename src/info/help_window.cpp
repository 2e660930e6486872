/*
 * Shows help answers chosen from two lists and prints the one on display. A click on either list
 * fetches a HelpView, which showAnswer puts into the labels and the answer field; printing then
 * reads those widgets instead of looking the topic up again. topic_ links the sub-topic list to
 * the topic it was filled from, so a topic has to be clicked first. Apart from that, event() swaps
 * the program's hint pauses while the window is active, and eventFilter runs the hints for cut-off
 * list items, with tipItem_ holding the row whose hint is showing.
 */
#include "info/help_window.h"

#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "info/help_topics.h"
#include "info/popup_placement.h"
#include "platform/failure.h"
#include "platform/message_sink.h"
#include "widgets/page_printer.h"
#include "widgets/tip_window.h"
#include "widgets/tool_tip_switch.h"

namespace melvorin {

namespace {

constexpr int kWidth = 536;
constexpr int kHeight = 479;
constexpr int kAnswerFontPixels = 13;
// The program's hints come sooner and stay shorter while the help is active.
constexpr HintPauses kHelpHintPauses{.show = 300, .hide = 5000};

QString utf8(const std::string& text) { return QString::fromStdString(text); }

// The answers were written with "\r\n" and "\n\r" as well as "\n": each is one line break.
QString withPlainLineBreaks(QString text) {
  // For example "a\n\r\n\rb" becomes "a\n\n\rb" here and "a\n\nb" in the next step: two breaks, as
  // written.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return text;
}

QLabel* addLabel(QWidget* parent, const char* name, const char* text, const QRect& area) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(area);
  return label;
}

QListWidget* addList(QWidget* parent, const char* name, const QRect& area) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(area);
  list->setMouseTracking(true);
  // As a list box of the system: texts that do not fit are cut off, and the hint shows them.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without tracking, moves arrive only while a button is held down, and eventFilter could not
  // hide a hint when the pointer goes to another row.
  list->viewport()->setMouseTracking(true);
  return list;
}

// Points of the print layout at the screen's 96 dots per inch.
double pointsToPixels(double points) { return points * 96 / 72; }

QTextCharFormat printFormat(int pixelSize, bool bold, bool underlined) {
  QTextCharFormat format;
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setUnderline(underlined);
  format.setFont(font);
  return format;
}

}  // namespace

// The printer, the message sink and the hint switch are kept by reference and must outlive the
// window. The widgets and the item hint are its children and go with it.
THelp::THelp(PagePrinter& printer, MessageSink& messages, ToolTipSwitch& toolTips, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      printer_(printer),
      messages_(messages),
      toolTips_(toolTips),
      itemTip_(new TipWindow(this)) {
  setObjectName(QStringLiteral("THelp"));
  setWindowTitle(QString::fromUtf8("Помощь"));
  setModal(false);
  setFixedSize(kWidth, kHeight);

  addLabel(this, "Label1", "Выберите тему, по которой Вы хотели бы получить помощь:", QRect(8, 6, 520, 18));
  topics_ = addList(this, "ListBox1", QRect(8, 44, 256, 150));
  // Rows follow the order of helpTopics(), so a row number serves directly as the topic's index.
  for (const HelpTopic& topic : helpTopics()) topics_->addItem(utf8(topic.title));
  subTopicsCaption_ = addLabel(this, "Label2", "Уточните свой выбор:", QRect(272, 26, 256, 18));
  subTopics_ = addList(this, "ListBox2", QRect(272, 44, 256, 150));
  // Both stay hidden until a topic that has sub-topics is clicked.
  subTopicsCaption_->hide();
  subTopics_->hide();

  question_ = addLabel(this, "Label3", "", QRect(8, 200, 520, 34));
  question_->setWordWrap(true);
  question_->setStyleSheet(QStringLiteral("color: navy"));
  answerCaption_ = addLabel(this, "Label4", "", QRect(8, 236, 520, 18));
  answerCaption_->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
  answerCaption_->hide();

  answer_ = new QTextEdit(this);
  answer_->setObjectName(QStringLiteral("RichEdit1"));
  answer_->setReadOnly(true);
  // With the bar always there, short and long answers wrap at the same width.
  answer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont answerFont(QStringLiteral("MS Sans Serif"));
  answerFont.setPixelSize(kAnswerFontPixels);
  answer_->setFont(answerFont);
  answer_->setGeometry(8, 256, 520, 180);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setGeometry(kWidth - 176, kHeight - 36, 80, 26);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);
  print_ = new QPushButton(QString::fromUtf8("Печать"), this);
  print_->setObjectName(QStringLiteral("Button2"));
  print_->setGeometry(kWidth - 88, kHeight - 36, 80, 26);
  // Nothing can be printed before the first topic is chosen; ListBox1Click enables the button.
  print_->setEnabled(false);
  connect(print_, &QPushButton::clicked, this, &THelp::Button2Click);

  // Reacts to clicks and not to changes of the current row, so clicking the same topic again
  // brings its own answer back after a sub-topic's.
  connect(topics_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListBox1Click(topics_->row(item)); });
  connect(subTopics_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListBox2Click(subTopics_->row(item)); });
  // The viewport receives the mouse and hint events of a list, so the filter has to sit there.
  for (QListWidget* list : {topics_, subTopics_}) list->viewport()->installEventFilter(this);
}

// Raising and activating also bring the window forward when it is already open behind others.
void THelp::showOver(const QWidget& opener) {
  move(opener.frameGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
}

// Stores the topic first, because ListBox2Click needs it to look up a sub-topic. The old
// sub-topics are cleared even when the new topic has none, so that none of them linger in the
// hidden list.
void THelp::ListBox1Click(int topic) {
  topic_ = topic;
  print_->setEnabled(true);
  const HelpView view = helpForTopic(topic);
  subTopics_->clear();
  // Added in the order of the topic's own vector, so that a row is again an index. at() throws if
  // the topic is out of range.
  if (view.subTopicsShown)
    for (const HelpSubTopic& sub : helpTopics().at(static_cast<std::size_t>(topic)).subTopics)
      subTopics_->addItem(utf8(sub.title));
  subTopics_->setCurrentRow(-1);
  subTopics_->setVisible(view.subTopicsShown);
  subTopicsCaption_->setVisible(view.subTopicsShown);
  showAnswer(utf8(view.question), utf8(view.answerCaption), utf8(view.answer));
}

// The list holds rows only after ListBox1Click has filled it, so topic_ is set by the time one can
// be clicked.
void THelp::ListBox2Click(int subTopic) {
  const HelpView view = helpForSubTopic(topic_, subTopic);
  showAnswer(utf8(view.question), utf8(view.answerCaption), utf8(view.answer));
}

// The caption starts hidden and appears with the first answer. Line breaks are made plain here, so
// the printed text, read back from the field, has them plain too.
void THelp::showAnswer(const QString& question, const QString& caption, const QString& answer) {
  question_->setText(question);
  answerCaption_->setText(caption);
  answerCaption_->show();
  answer_->clear();
  answer_->setPlainText(withPlainLineBreaks(answer));
}

void THelp::Button2Click() {
  // s: the answer font's size in points.
  const int s = qRound(kAnswerFontPixels * 72.0 / 96);
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextBlockFormat centred;
  centred.setLeftMargin(pointsToPixels(20));
  centred.setRightMargin(pointsToPixels(20));
  // A negative indent starts the first line of each paragraph to the left of the rest: 4 points,
  // or about 5.3 pixels, into the margin of about 26.7.
  centred.setTextIndent(pointsToPixels(-4));
  centred.setAlignment(Qt::AlignHCenter);
  // The document's first block gets a format but no text, which leaves an empty line above the
  // heading.
  cursor.setBlockFormat(centred);
  cursor.setCharFormat(printFormat(s + 1, false, true));
  cursor.insertBlock(centred, printFormat(s + 4, true, true));
  cursor.insertText(QStringLiteral("Melvorin -- ") + QString::fromUtf8("Помощь"));
  cursor.insertBlock(centred, printFormat(s + 2, false, true));
  cursor.insertText(question_->text());
  // Copied from the centred format, so the answer keeps the same margins and indent and differs
  // only in alignment.
  QTextBlockFormat left = centred;
  left.setAlignment(Qt::AlignLeft);
  cursor.insertBlock(left, printFormat(s, false, false));
  cursor.insertText(answer_->toPlainText());
  // The document lives in this function and is captured by reference, so printing has to be
  // finished with it before the call returns.
  runTellingFailure([this, &document] { printer_.print(document); }, messages_);
}

bool THelp::event(QEvent* event) {
  // The pauses are saved only while none are held; otherwise a second activation would save the
  // help's own pauses as the program's.
  if (event->type() == QEvent::WindowActivate && !pausesBefore_) {
    pausesBefore_ = toolTips_.pauses();
    toolTips_.setPauses(kHelpHintPauses);
  } else if (event->type() == QEvent::WindowDeactivate && pausesBefore_) {
    // Emptying the saved value after putting it back lets the next activation save the pauses
    // afresh.
    toolTips_.setPauses(*pausesBefore_);
    pausesBefore_.reset();
  }
  return QDialog::event(event);
}

bool THelp::eventFilter(QObject* watched, QEvent* event) {
  for (QListWidget* list : {topics_, subTopics_}) {
    if (watched != list->viewport()) continue;
    // The lists have no hint of their own: only a cut-off item shows one.
    if (event->type() == QEvent::ToolTip) {
      showCutOffItem(*list, static_cast<QHelpEvent*>(event)->pos());
      // Consumed whether or not a hint was shown, so the list does not handle the event as well.
      return true;
    }
    // The hint belongs to its item's row. The hint showing under the pointer makes the window system
    // tell the list that the pointer left, though it is still there.
    const bool pointerLeft = event->type() == QEvent::Leave &&
                             !list->viewport()->rect().contains(list->viewport()->mapFromGlobal(QCursor::pos()));
    // With a hint on row 3, moves within row 3 keep it and a move to row 4 hides it. Empty space
    // has row -1, the same as tipItem_ without a hint, so nothing happens there.
    if ((event->type() == QEvent::MouseMove &&
         list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row() != tipItem_) ||
        pointerLeft) {
      itemTip_->hide();
      tipItem_ = -1;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Compares the text's width in the list's font with the row's right edge, and places the hint by
// counting rows from the topmost visible one. With the edge at 253, a text of 252 pixels gets a
// hint and one of 251 does not.
bool THelp::showCutOffItem(QListWidget& list, const QPoint& position) {
  const QModelIndex item = list.indexAt(position);
  if (!item.isValid()) return false;
  // An item's row ends where the list's client area does.
  const QRect area = list.visualRect(item);
  const QString text = item.data().toString();
  if (!listItemIsCutOff(list.fontMetrics().horizontalAdvance(text), list.viewport()->rect().right())) return false;
  const QPoint listTopLeft = list.viewport()->mapToGlobal(QPoint(0, 0));
  // The row just inside the top-left corner is the first one showing. indexAt gives -1 where there
  // is no item, which the call below raises to 0.
  const int firstVisible = list.indexAt(QPoint(1, 1)).row();
  const ScreenPoint at =
      cutOffItemHintPosition({listTopLeft.x(), listTopLeft.y()}, item.row(), std::max(firstVisible, 0), area.height());
  itemTip_->showAt(text, QPoint(at.x, at.y), kHelpHintPauses.hide);
  // Remembered so that eventFilter can tell when the pointer has left this row.
  tipItem_ = item.row();
  return true;
}

}  // namespace melvorin
