#pragma once

#include <QDialog>

class QCheckBox;

namespace melvorin {

struct ProgramSettings;

// "Настройки сканирования": the many-files option of the scan. Non-modal; each change of the check box
// goes into the record at once, and "Отмена" or the close box put back the state it had when the dialog
// became active. Controls: CheckBox1, Label1, Label2, Button1 ("OK"), Button2 ("Отмена").
class TForm3 : public QDialog {
  Q_OBJECT

 public:
  // `settings` must outlive the dialog.
  explicit TForm3(ProgramSettings& settings, QWidget* parent = nullptr);

  // Brings the check box in line with the record (after the record was changed elsewhere).
  void showSettings();

  // The close box and Escape: put back the remembered state.
  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void FormActivate();

  ProgramSettings& settings_;
  QCheckBox* manyFiles_;
  bool remembered_ = false;
};

}  // namespace melvorin
