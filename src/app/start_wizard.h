#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;

namespace melvorin {

class SettingsStore;
struct ProgramSettings;

// "Что будем делать?": shown once at the first activation of the main window; asks how the table is
// to be filled and hands the choice to the main window's command. Its activation step loads the
// settings on its first run. Non-modal.
// Controls: image2, StaticText2, StaticText1, RadioGroup1, Button2 ("OK"), Button3 ("Отмена"), Label3.
class TForm1 : public QDialog {
  Q_OBJECT

 public:
  enum Choice { ScanFolder = 0, OpenList = 1, ImportExcel = 2 };

  // `store` and `settings` must outlive the wizard.
  TForm1(SettingsStore& store, ProgramSettings& settings, QWidget* parent = nullptr);

  // Runs at every activation of the wizard and first thing in every refresh of the main window. Its
  // first run loads the settings; false when an input/output error ended that load, which ends the
  // caller's step too. (The layout keeps the banner centred.)
  bool activationStep();

  // The close box (and Escape) saves the settings; the wizard is hidden and the program goes on.
  void reject() override;
  // The link "А где взять караоке файлы ...", over which the karaoke pop-up opens.
  const QWidget& introductionLink() const;

 signals:
  void commandChosen(int choice);
  // The first load has run; `wholeFile` when prop.dat was there and read to its end.
  void settingsLoaded(bool wholeFile);
  void closeBoxUsed();
  void introductionRequested();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Button2Click();

  SettingsStore& store_;
  ProgramSettings& settings_;
  QLabel* banner_;
  QLabel* introduction_ = nullptr;
  QButtonGroup* choices_;
};

}  // namespace melvorin
