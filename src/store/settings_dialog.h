#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "store/program_settings.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace melvorin {

class SettingsComboBox;
class SettingsSubDialog;
class UserDialogs;

// "Общие настройки": the program-wide settings, the Excel export options, and the way to the text-format
// and scan dialogs. Non-modal; every change of a control goes into the record at once. "Отмена" and the
// close box (without "OK") put back the snapshot taken when the dialog became active.
// Controls: PageControl1 with TabSheet1..TabSheet5, RadioGroup1..3, CheckBox1..CheckBox15, CheckBox17,
// ComboBox1, ComboBox2, Edit1, StaticText1, StaticText2, Label1, Button1 ("Отмена"), Button2 ("OK"),
// Button3 and BitBtn1 ("Настроить..."), Button4 (restore defaults).
class TForm10 : public QDialog {
  Q_OBJECT

 public:
  // `settings`, the two sub-dialogs and `dialogs` must outlive this one. `homeFolder` is Windows-1251,
  // without a trailing "/".
  TForm10(ProgramSettings& settings, SettingsSubDialog& textFormat, SettingsSubDialog& scanSettings,
          UserDialogs& dialogs, std::string homeFolder, QWidget* parent = nullptr);

  // The texts the Excel export adds from the two lists, chosen or typed (Windows-1251).
  std::string list1Text() const;
  std::string list2Text() const;

  // After the record was loaded from file: brings this dialog and both sub-dialogs in line with it
  // (combo boxes with no chosen item become empty).
  void showLoadedSettings();

  // The close box and Escape.
  void reject() override;

 signals:
  // Every change of "Всплывающие &подсказки", and after restore defaults: the program's tool tips follow.
  void showHintsChanged(bool on);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Snapshot {
    ProgramSettings values;
    QString list1Text;
    QString list2Text;
  };

  QWidget* makeGeneralTab();
  QWidget* makeTextFormatTab();
  QWidget* makeExcelTab();
  QWidget* makeErrorMessagesTab();
  QWidget* makeScanTab();
  QCheckBox* addCheckBox(const char* name, const char* caption, bool& field, QWidget* parent);
  QGroupBox* addRadioGroup(const char* name, const char* title, const std::vector<const char*>& items,
                           std::uint8_t& field, QWidget* parent);
  void addDependent(QCheckBox* box, QWidget* dependent);

  void showSettings(bool clearUnchosenLists);
  void updateDependentControls();
  void putBackSnapshot();

  void FormActivate();
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void StaticText1Click();

  ProgramSettings& settings_;
  SettingsSubDialog& textFormat_;
  SettingsSubDialog& scanSettings_;
  UserDialogs& dialogs_;
  std::string homeFolder_;

  QTabWidget* pages_ = nullptr;
  std::vector<std::pair<QCheckBox*, bool*>> checkBoxes_;
  std::vector<std::pair<QButtonGroup*, std::uint8_t*>> radioGroups_;
  std::vector<std::pair<QCheckBox*, QWidget*>> dependents_;
  SettingsComboBox* list1_ = nullptr;
  SettingsComboBox* list2_ = nullptr;
  QLineEdit* extraLine_ = nullptr;
  QLabel* description_ = nullptr;

  Snapshot snapshot_;
  bool confirmed_ = false;
  int descriptionClicks_ = -1;
};

}  // namespace melvorin
