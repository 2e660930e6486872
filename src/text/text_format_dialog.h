#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "widgets/settings_sub_dialog.h"

class QCheckBox;

namespace melvorin {

struct ProgramSettings;
class SettingsComboBox;

// "Настройки": the closing lines of the table as text (date and time, a caption). Non-modal; every change
// goes into the record at once. "Отмена" puts back the two check marks and the caption text that the
// dialog had when it became active; the close box puts back only the two check marks.
// Controls: CheckBox1, CheckBox2, ComboBox1, Button1 ("OK"), Button2 ("Отмена").
class TForm9 : public SettingsSubDialog {
  Q_OBJECT

 public:
  // `settings` must outlive the dialog.
  explicit TForm9(ProgramSettings& settings, QWidget* parent = nullptr);

  // The caption the text rendering adds: the text the combo box shows, chosen or typed (Windows-1251).
  std::string captionText() const;

  // Brings the controls in line with the record; a caption with no chosen item keeps its text.
  void showSettings() override;
  // The same after the record was loaded or restored: a caption with no chosen item becomes empty.
  void showLoadedSettings() override;

  // The close box and Escape.
  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  void FormActivate();
  void Button2Click();
  void showChecks();

  ProgramSettings& settings_;
  QCheckBox* addDateTime_;
  QCheckBox* addCaption_;
  SettingsComboBox* caption_;
  bool rememberedDateTime_ = false;
  bool rememberedCaption_ = false;
  std::int32_t rememberedCaptionIndex_ = -1;
  QString rememberedCaptionText_;
};

}  // namespace melvorin
