#pragma once

#include <QObject>

class QWidget;

namespace melvorin {

// Moves a window inside the available area of its screen, as little as it takes.
void keepInsideScreen(QWidget& window);

// Installed on the application: every window of the program that is shown (the text view, the
// dialogs, the help ...) is moved inside the available area of its screen first, clear of panels and
// screen edges. Menus, tips and pop-ups are placed by their own rules.
class WindowsOnScreen : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  void install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace melvorin
