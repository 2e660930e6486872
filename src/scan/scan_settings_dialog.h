#pragma once

#include "widgets/settings_sub_dialog.h"

class QCheckBox;

namespace melvorin {

struct ProgramSettings;

// "Настройки сканирования": the many-files option of the scan and the list update's option for rows whose
// file is gone. Non-modal; each change of a check box goes into the record at once, and "Отмена" or the
// close box put back the states they had when the dialog became active. Controls: CheckBox1, Label1,
// CheckBox2, Label2, Button1 ("OK"), Button2 ("Отмена").
class TForm3 : public SettingsSubDialog {
  Q_OBJECT

 public:
  // `settings` must outlive the dialog.
  explicit TForm3(ProgramSettings& settings, QWidget* parent = nullptr);

  // Brings the check box in line with the record (after the record was changed elsewhere).
  void showSettings() override;

  // The close box and Escape: put back the remembered state.
  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void FormActivate();

  ProgramSettings& settings_;
  QCheckBox* manyFiles_;
  QCheckBox* keepMissing_;
  bool rememberedManyFiles_ = false;
  bool rememberedKeepMissing_ = false;
};

}  // namespace melvorin
