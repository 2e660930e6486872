/*
 * Shows a plain-text tip in a frameless window that takes no focus and hides itself when its time
 * is up. showAt() may be called again while the tip is showing: text, place and time are replaced
 * together.
 */
#include "app/tip_window.h"

#include <QTimer>
#include <QToolTip>

namespace melvorin {

TipWindow::TipWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      hideTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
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

void TipWindow::showAt(const QString& text, const QPoint& globalTopLeft, int milliseconds) {
  setText(text);
  adjustSize();
  move(globalTopLeft);
  show();
  raise();
  // Starting a running timer restarts it. Zero or less keeps the tip up, so a timeout left from an
  // earlier call has to be stopped.
  if (milliseconds > 0)
    hideTimer_->start(milliseconds);
  else
    hideTimer_->stop();
}

}  // namespace melvorin
