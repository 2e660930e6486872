#pragma once

#include <QDialog>

#include "file_ops/file_op_services.h"

namespace melvorin {

class RadioGroup;

// "Изменение заголовков": writes the table's texts into "$" copies of the files. A table opened from a
// list file is not written: its texts need not belong to the files, so "Начать" says why.
// Controls: RadioGroup1, Button1 ("Начать"), Button2 ("Отмена").
class TForm7 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm7(const FileOpServices& services, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Button1Click();

  FileOpServices services_;
  RadioGroup* whichFiles_;
};

}  // namespace melvorin
