/*
 * Shows a label as a tip window at a screen position, for a limited time if asked. Each showing
 * sets the text and sizes the label before it clamps and moves, because the clamp needs the new
 * size. One single-shot timer serves them all: a showing restarts or stops it, so an earlier limit
 * never hides a later tip.
 */
#include "widgets/tip_window.h"

#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace melvorin {

TipWindow::TipWindow(QWidget* parent)
    : QLabel(parent,
             Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      hideTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The pointer passes through: a tip under it must not make the grid lose the pointer and hide it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(1);
  setTextFormat(Qt::PlainText);
  hideTimer_->setSingleShot(true);
  connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void TipWindow::setBackground(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colour);
  setPalette(colours);
}

void TipWindow::showAt(const QString& text, const QPoint& globalTopLeft, int milliseconds, const QRect& keepWithin) {
  setText(text);
  adjustSize();
  QPoint topLeft = globalTopLeft;
  if (keepWithin.isValid()) {
    // With left 0, right 99 and width 30, a wish of 90 becomes 70. A tip wider than the area keeps
    // its left edge inside, since the max comes last.
    topLeft.setX(std::max(keepWithin.left(), std::min(topLeft.x(), keepWithin.right() + 1 - width())));
    topLeft.setY(std::max(keepWithin.top(), std::min(topLeft.y(), keepWithin.bottom() + 1 - height())));
  }
  move(topLeft);
  show();
  raise();
  if (milliseconds > 0)
    hideTimer_->start(milliseconds);
  else
    hideTimer_->stop();
}

}  // namespace melvorin
