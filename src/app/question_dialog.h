#pragma once

#include <QDialog>

#include "app/save_question.h"

namespace melvorin {

// "Вопрос": "Сохранить изменения в таблице?" with "Да", "Нет" and "Отмена", asked before the program
// closes or before a new scan. Non-modal; the main window acts on the answer.
// Controls: Label1, Button1 ("Да"), Button2 ("Нет"), Button3 ("Отмена").
class TForm12 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm12(QWidget* parent);

  QuestionMode mode() const { return mode_; }
  void setMode(QuestionMode mode) { mode_ = mode; }
  // Shows the question over the main window in `mode`.
  void ask(QuestionMode mode);

  // The close box and Escape count as "Отмена".
  void reject() override;

 signals:
  void answered(QuestionAnswer answer);

 private:
  QuestionMode mode_ = QuestionMode::Close;
};

}  // namespace melvorin
