/*
 * Asks whether a search that reached one end of the table should go on from the other, and reports
 * the reply by signal. Buttons, Escape and the close box all lead to answered(), and hiding the
 * prompt is left to the receiver. The two derived dialogs supply only their name and texts.
 */
#include "search/find_prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_widgets.h"

namespace melvorin {

FindPrompt::FindPrompt(const char* objectName, const char* reached, const char* question, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(QString::fromUtf8("Поискать еще?"));
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  auto* reachedLabel = new QLabel(QString::fromUtf8(reached), this);
  reachedLabel->setObjectName(QStringLiteral("Label1"));
  auto* questionLabel = new QLabel(QString::fromUtf8(question), this);
  questionLabel->setObjectName(QStringLiteral("Label2"));
  layout->addWidget(reachedLabel);
  layout->addWidget(questionLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* yes = addButton(*buttons, "Button1", "Да", this);
  QPushButton* no = addButton(*buttons, "Button2", "Нет", this);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  yes->setDefault(true);
  connect(yes, &QPushButton::clicked, this, [this] { emit answered(true); });
  connect(no, &QPushButton::clicked, this, [this] { emit answered(false); });
}

void FindPrompt::ask(const QWidget& owner) {
  // The size must be settled before the move, since the centring uses rect().
  adjustSize();
  move(owner.frameGeometry().center() - rect().center());
  bringToFront(*this);
}

// QDialog::reject is not called, so nothing is hidden here; a close request takes effect only if
// the receiver hides the prompt.
void FindPrompt::reject() { emit answered(false); }

TForm20::TForm20(QWidget* parent)
    : FindPrompt("TForm20", "Достигнут конец таблицы.", "Продолжить поиск с начала таблицы?", parent) {}

TForm21::TForm21(QWidget* parent)
    : FindPrompt("TForm21", "Достигнуто начало таблицы.", "Продолжить поиск с конца таблицы?", parent) {}

}  // namespace melvorin
