#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace melvorin {

class DateTimeTexts;
class TSplashForm;
struct ProgramSettings;

// "О программе": the program's description, version and the time of its last shutdown, centred on the
// desktop. A click on "Показать заставку" or on "Россия, Москва" shows the splash window. Children:
// Label1 (name), Memo1 (description), Label2 and Label3 (version lines), Label4 and Label5 (place lines),
// Label6 (the splash link), Label7 (last shutdown), Button1 ("OK").
class TForm5 : public QDialog {
  Q_OBJECT

 public:
  TForm5(const ProgramSettings& settings, const DateTimeTexts& texts, TSplashForm& splash, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // At each activation: the version lines and OK centred, the shutdown line written afresh.
  void FormActivate();

  const ProgramSettings& settings_;
  const DateTimeTexts& texts_;
  TSplashForm& splash_;
  QLabel* version_;
  QLabel* englishVersion_;
  QLabel* place_;
  QLabel* splashLink_;
  QLabel* lastShutdown_;
  QPushButton* ok_;
};

}  // namespace melvorin
