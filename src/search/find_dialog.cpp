/*
 * Turns the dialog's controls into search steps and shows what comes of them. Each control hands
 * its setting to search_ as it changes, and a button then runs one step from the grid's current
 * cell. showOutcome makes the resulting cell current and follows with a prompt or message where
 * one is due. At an end of the table the search pauses at a prompt, and promptAnswered resumes it
 * from the opposite end.
 */
#include "search/find_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/message_sink.h"
#include "search/find_prompts.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

// Buttons start disabled because the text box starts empty; textChanged enables those that need a
// text, and the constructor enables the cancel button itself.
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setEnabled(false);
  return button;
}

}  // namespace

TForm19::TForm19(const Services& services, QWidget* parent)
    : QDialog(parent),
      table_(services.table),
      tableState_(services.tableState),
      messages_(services.messages),
      host_(services.host) {
  setObjectName(QStringLiteral("TForm19"));
  setModal(false);

  label_ = new QLabel(QString::fromUtf8("Текст для поска:"), this);
  label_->setObjectName(QStringLiteral("Label1"));
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Edit1"));
  connect(text_, &QLineEdit::textChanged, this, &TForm19::textChanged);

  auto* group = new QGroupBox(QString::fromUtf8("Направление поиска"), this);
  group->setObjectName(QStringLiteral("RadioGroup1"));
  directions_ = group;
  auto* groupLayout = new QVBoxLayout(group);
  // A caption's index is cast to FindDirection, so the order here must follow the enum: index 2 is
  // FromFirstCell.
  const char* const captions[] = {"Вперед", "Назад", "С самого начала"};
  for (int i = 0; i < 3; ++i) {
    direction_[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
    direction_[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    groupLayout->addWidget(direction_[i]);
    connect(direction_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) search_.setDirection(static_cast<FindDirection>(i));
    });
  }
  // Checked after the connections are made, so that toggled also passes Forward to search_.
  direction_[0]->setChecked(true);

  caseSensitive_ = new QCheckBox(QString::fromUtf8("С учетом &регистра"), this);
  caseSensitive_->setObjectName(QStringLiteral("CheckBox1"));
  connect(caseSensitive_, &QCheckBox::toggled, this, [this](bool on) { search_.setCaseSensitive(on); });
  unmark_ = new QCheckBox(QString::fromUtf8("Если уже отмечено, то убрать отметку"), this);
  unmark_->setObjectName(QStringLiteral("CheckBox3"));
  connect(unmark_, &QCheckBox::toggled, this, [this](bool on) { search_.setUnmark(on); });

  ok_ = pushButton(this, "Button1", "OK");
  ok_->setDefault(true);
  findNext_ = pushButton(this, "Button2", "Найти далее");
  markAll_ = pushButton(this, "Button4", "Отметить все");
  cancel_ = pushButton(this, "Button3", "Отмена");
  cancel_->setEnabled(true);
  connect(ok_, &QPushButton::clicked, this, &TForm19::Button1Click);
  connect(findNext_, &QPushButton::clicked, this, &TForm19::Button2Click);
  connect(markAll_, &QPushButton::clicked, this, &TForm19::Button4Click);
  connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);

  endPrompt_ = new TForm20(this);
  startPrompt_ = new TForm21(this);
  connect(endPrompt_, &FindPrompt::answered, this, [this](bool goOn) { promptAnswered(goOn, true); });
  connect(startPrompt_, &FindPrompt::answered, this, [this](bool goOn) { promptAnswered(goOn, false); });
  applyLayout(FindMode::Find);
}

void TForm19::applyLayout(FindMode mode) {
  const bool marking = mode == FindMode::FindAndMark;
  setWindowTitle(QString::fromUtf8(marking ? "Найти и отметить" : "Найти"));
  const int width = marking ? 349 : 333;
  setFixedSize(width, marking ? 287 : 230);
  label_->setGeometry(16, 12, width - 32, 16);
  text_->setGeometry(16, 30, width - 32, 24);
  directions_->setGeometry(16, 62, 160, 90);
  // The case option beside the group, as wide as its caption needs.
  caseSensitive_->setGeometry(184, 70, std::max(caseSensitive_->sizeHint().width(), width - 192), 20);
  unmark_->setGeometry(16, 160, width - 32, 20);
  unmark_->setVisible(marking);
  markAll_->setVisible(marking);
  if (marking) {
    ok_->setGeometry(16, 184, 75, 25);
    findNext_->setGeometry(104, 184, 137, 25);
    cancel_->setGeometry(253, 184, 75, 25);
    markAll_->setGeometry(121, 221, 104, 25);
  } else {
    ok_->setGeometry(16, 160, 75, 25);
    findNext_->setGeometry(117, 160, 89, 25);
    cancel_->setGeometry(232, 160, 75, 25);
  }
}

void TForm19::showFor(FindMode mode) {
  search_.setMode(mode);
  applyLayout(mode);
  // Centred on the first showing only; later the dialog reopens where it was left.
  if (!shownBefore_) {
    shownBefore_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  bringToFront(*this);
}

void TForm19::findNextFor(FindMode mode) {
  search_.setMode(mode);
  Button2Click();
}

bool TForm19::event(QEvent* event) {
  // Each activation puts the cursor in the text box; the event still goes on to QDialog.
  if (event->type() == QEvent::WindowActivate) text_->setFocus();
  return QDialog::event(event);
}

void TForm19::textChanged(const QString& text) {
  search_.setTextFromUtf8(text.toStdString());
  // An empty text disables the three searching buttons, and the signal lets the owner's find-next
  // commands follow suit.
  const bool present = !text.isEmpty();
  ok_->setEnabled(present);
  findNext_->setEnabled(present);
  markAll_->setEnabled(present);
  emit searchTextPresent(present);
}

// Differs from Button2Click only in the flag: here a found cell closes the dialog, there it stays
// open and may move aside.
void TForm19::Button1Click() { showOutcome(search_.step(table_, tableState_, host_.currentCell()), false); }

void TForm19::Button2Click() { showOutcome(search_.step(table_, tableState_, host_.currentCell()), true); }

void TForm19::Button4Click() {
  const int count = search_.markAll(table_, tableState_);
  hide();
  messages_.message(markAllMessage(count));
}

void TForm19::promptAnswered(bool goOn, bool fromFirstCell) {
  // The prompt goes first, so that the search it starts may ask again.
  (fromFirstCell ? static_cast<QWidget*>(endPrompt_) : startPrompt_)->hide();
  if (!goOn) {
    messages_.message(notFoundMessage());
    hide();
    return;
  }
  // The continuing search is given no cell, so the grid is first put where it begins; with 40 rows
  // that is row 40, column 9 after the start prompt. The outcome counts as a find-next even if OK
  // began the search, so a match leaves the dialog open.
  host_.setCurrentCell(fromFirstCell ? TableCell{1, 1} : TableCell{table_.rowCount(), 9});
  showOutcome(fromFirstCell ? search_.continueFromFirstCell(table_, tableState_)
                            : search_.continueFromLastCell(table_, tableState_),
              true);
}

void TForm19::showOutcome(const FindStepResult& result, bool findNext) {
  // Done for every outcome and before placing, because placeOffTheFoundCell asks the host where
  // the current cell is on screen.
  host_.setCurrentCell(result.current);
  switch (result.outcome) {
    case FindOutcome::Found:
      if (!findNext) {
        hide();
        return;
      }
      host_.refreshAfterFind();
      break;
    case FindOutcome::EndOfTable:
      // The prompt is centred on the parent, so the dialog must have been created with one; the
      // answer arrives through promptAnswered.
      endPrompt_->ask(*parentWidget());
      break;
    case FindOutcome::StartOfTable:
      startPrompt_->ask(*parentWidget());
      break;
    case FindOutcome::NotFound:
      messages_.message(notFoundMessage());
      break;
    case FindOutcome::BackAtStart:
      messages_.message(notFoundMessage());
      hide();
      break;
  }
  if (findNext) placeOffTheFoundCell();
}

void TForm19::placeOffTheFoundCell() {
  const QRect frame = frameGeometry();
  // Right and bottom lie one past the last pixel, whereas QRect::right() would give left + width -
  // 1.
  const ScreenRect dialog{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
  // Taken once and kept, so later moves do not shift the reference. A frame from (330, 270) to
  // (670, 530) gives (500, 400); a cell from (400, 380) to (480, 400) lies above and left of that,
  // so the dialog moves to (485, 380).
  if (!home_) home_ = centreOf(dialog);
  if (const std::optional<ScreenPoint> position = findDialogPosition(host_.currentCellOnScreen(), dialog, *home_))
    move(position->x, position->y);
}

}  // namespace melvorin
