#pragma once

#include <QDialog>

namespace melvorin {

// "Поискать еще?": asked when a search reaches an end of the table. Non-modal, centred on its owner;
// "Да" and "Нет" are told through answered(). Controls: Label1, Label2, Button1 ("Да"), Button2 ("Нет").
class FindPrompt : public QDialog {
  Q_OBJECT

 public:
  // Shows the prompt centred on `owner`.
  void ask(const QWidget& owner);

  // The close box and Escape count as "Нет".
  void reject() override;

 signals:
  void answered(bool goOn);

 protected:
  FindPrompt(const char* objectName, const char* reached, const char* question, QWidget* parent);
};

// "Достигнут конец таблицы." / "Продолжить поиск с начала таблицы?"
class TForm20 : public FindPrompt {
  Q_OBJECT

 public:
  explicit TForm20(QWidget* parent);
};

// "Достигнуто начало таблицы." / "Продолжить поиск с конца таблицы?"
class TForm21 : public FindPrompt {
  Q_OBJECT

 public:
  explicit TForm21(QWidget* parent);
};

}  // namespace melvorin
