/*
 * Moves windows and dialogs into the available area of their screen as they are shown. An event
 * filter on the application sees each Show event before its widget does and hands the matching
 * windows on to be placed. The event itself is passed on, so showing continues as usual.
 */
#include "widgets/windows_on_screen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "platform/screen_geometry.h"

namespace melvorin {

namespace {

// QRect::right() is left + width - 1, so the far edges are computed here: left 10 and width 5 give
// 15, not 14.
ScreenRect screenRectOf(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

void keepInsideScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  // The frame of a window never shown is not known yet: its client area stands for it.
  const QRect frame = window.frameGeometry();
  const ScreenPoint inside = placeInside(screenRectOf(frame), screenRectOf(screen->availableGeometry()));
  if (inside.x != frame.left() || inside.y != frame.top()) window.move(inside.x, inside.y);
}

void WindowsOnScreen::install() { qApp->installEventFilter(this); }

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) keepInsideScreen(*widget);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace melvorin
