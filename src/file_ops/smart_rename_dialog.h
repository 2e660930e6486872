#pragma once

#include <QDialog>

#include "file_ops/file_op_services.h"

class QCheckBox;
class QLineEdit;

namespace melvorin {

class RadioGroup;

// "Умное переименование": puts a word in front of the file names of the rows that mention it, then
// renames the files. The case option and the condition go into the record at once.
// Controls: Edit1, CheckBox1, RadioGroup1, Button1 ("Переименовать"), Button2 ("Отмена").
class TForm14 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm14(const FileOpServices& services, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;

 private:
  void showSettings();
  void Button1Click();

  FileOpServices services_;
  QLineEdit* word_;
  QCheckBox* matchCase_;
  RadioGroup* condition_;
};

}  // namespace melvorin
