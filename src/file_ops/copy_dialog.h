#pragma once

#include <QDialog>
#include <QString>

#include "file_ops/file_op_services.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace melvorin {

// "Копирование выбранных по шаблону файлов в отдельную папку": copies the files of the rows that mention a
// word, or of the marked rows, into one folder, and can scan that folder afterwards. The three options and
// the destination go into the record at once.
// Controls: RadioButton1, RadioButton2, Label1, GroupBox1 with Edit1, CheckBox1 and CheckBox2, GroupBox2
// with Edit2 and Button1 ("Обзор..."), CheckBox3, Button2 ("Начать"), Button3 ("Отмена").
class TForm15 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm15(const FileOpServices& services, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;

 private:
  void showSettings();
  void RadioButtonClick();
  void Edit1Change(const QString& word);
  void Button1Click();
  void Button2Click();

  FileOpServices services_;
  QRadioButton* byWord_;
  QRadioButton* marked_;
  QLabel* explanation_;
  QGroupBox* wordGroup_;
  QLineEdit* word_;
  QCheckBox* matchCase_;
  QCheckBox* mirror_;
  QLineEdit* destination_;
  QCheckBox* rescan_;
  // The destination as it stood when the word field was last empty: the word is mirrored below it.
  QString mirrorBase_;
};

}  // namespace melvorin
