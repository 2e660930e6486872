#pragma once

#include <QDialog>

#include "file_ops/complex_rename.h"
#include "file_ops/file_op_services.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace melvorin {

class RadioGroup;

// "Сложное переименование всех файлов из таблицы": new names from ticked parts in the order of the list,
// joined by a separator. Every choice goes into the record at once; a part's tick is kept with the part,
// wherever the user moved it, so that it comes back with it.
// Controls: viberi (the parts), StaticText1 (the explanation), Edit1 (own text), ComboBox1 (word list),
// GroupBox1 with r1, r2, r3 (date and time), Button1 ("Наверх"), Button2 ("Вниз"), ComboBox2 (separators),
// RadioGroup1 ("Какие файлы"), Label1 (the note), Label2 (the own-text warning), Button3
// ("&Начать переименование"), Button4 ("Отмена").
class TForm6 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm6(const FileOpServices& services, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;

 private:
  void showSettings();
  void FormActivate();
  void viberiClick();
  void move(int step);
  void Edit1Change();
  void Button3Click();
  void storeTicks();
  ComplexRenameRequest request() const;

  FileOpServices services_;
  QListWidget* parts_;
  QLabel* explanation_;
  QLineEdit* ownText_;
  QComboBox* words_;
  QGroupBox* dateTime_;
  QRadioButton* date_;
  QRadioButton* time_;
  QRadioButton* dateAndTime_;
  QPushButton* up_;
  QPushButton* down_;
  QComboBox* separators_;
  RadioGroup* whichFiles_;
  QLabel* warning_;
  QTimer* warningTimer_;
};

}  // namespace melvorin
