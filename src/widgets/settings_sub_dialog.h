#pragma once

#include <QDialog>

namespace melvorin {

// A settings dialog that the general settings open with "Настроить..." and bring in line with the
// record, so that they need not know which dialog it is.
class SettingsSubDialog : public QDialog {
 public:
  using QDialog::QDialog;

  // Brings the controls in line with the record (after it was changed elsewhere).
  virtual void showSettings() = 0;
  // The same after the record was loaded or restored.
  virtual void showLoadedSettings() { showSettings(); }
};

}  // namespace melvorin
