#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>

namespace melvorin {

// Where the explanation goes: at the link's place in the duplicate-search dialog, kept inside the screen
// that its first centre stands for (twice the centre about the screen's size). `popup` is its present
// rectangle (for its size), `dialogTopLeft` the dialog's outer corner, `linkInDialog` the link's corner
// within the dialog.
QPoint explanationPosition(QSize popup, QPoint dialogTopLeft, QPoint linkInDialog, QPoint firstCentre);

// The borderless light-yellow explanation of the duplicate search. Placed by the dialog's link each time
// it becomes active; closes as soon as it stops being active. Control: StaticText1.
class TForm17 : public QWidget {
  Q_OBJECT

 public:
  // `dialog` is the duplicate-search dialog and `link` its "Узнать подробнее..." label.
  TForm17(const QWidget& dialog, const QWidget& link, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;

 private:
  void FormActivate();

  const QWidget& dialog_;
  const QWidget& link_;
  std::optional<QPoint> firstCentre_;
};

}  // namespace melvorin
