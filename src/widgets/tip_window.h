#pragma once

#include <QLabel>

class QTimer;

namespace melvorin {

// A free-standing tip: the cell tips of the grid and the grid's own hint, each in its own colours.
class TipWindow : public QLabel {
  Q_OBJECT

 public:
  explicit TipWindow(QWidget* parent);

  void setBackground(const QColor& colour);
  // Shows `text` with its top left corner at `globalTopLeft`, moved inside `keepWithin` when that is
  // given; hides it again after `milliseconds` when that is above 0.
  void showAt(const QString& text, const QPoint& globalTopLeft, int milliseconds = 0, const QRect& keepWithin = {});

 private:
  QTimer* hideTimer_;
};

}  // namespace melvorin
