/*
 * Builds the save question and reports the answer through a signal. The buttons and reject() only
 * emit it; neither closes the window, so the receiver has to hide it.
 */
#include "app/question_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_widgets.h"

namespace melvorin {

TForm12::TForm12(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm12"));
  setWindowTitle(QString::fromUtf8("Вопрос"));
  setModal(false);

  auto* question = new QLabel(QString::fromUtf8("Сохранить изменения в таблице?"), this);
  question->setObjectName(QStringLiteral("Label1"));
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  question->setStyleSheet(QStringLiteral("color: navy"));
  question->setAlignment(Qt::AlignCenter);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  QPushButton* yes = addButton(*buttons, "Button1", "Да", this);
  QPushButton* no = addButton(*buttons, "Button2", "Нет", this);
  QPushButton* cancel = addButton(*buttons, "Button3", "Отмена", this);
  // Enter answers "Да" unless another button has the focus.
  yes->setDefault(true);
  connect(yes, &QPushButton::clicked, this, [this] { emit answered(QuestionAnswer::Yes); });
  connect(no, &QPushButton::clicked, this, [this] { emit answered(QuestionAnswer::No); });
  connect(cancel, &QPushButton::clicked, this, [this] { emit answered(QuestionAnswer::Cancel); });
  // The layout holds the window at its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm12::ask(QuestionMode mode) {
  mode_ = mode;
  // Sized first, because the centring uses the final size: a parent centred at (500, 400) and a
  // 200 by 100 question, whose own centre is (99, 49), give the position (401, 351).
  if (parentWidget()) {
    adjustSize();
    move(parentWidget()->geometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
}

void TForm12::reject() { emit answered(QuestionAnswer::Cancel); }

}  // namespace melvorin
