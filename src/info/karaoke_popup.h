#pragma once

#include <QWidget>
#include <optional>

#include "info/popup_placement.h"

class QTextEdit;

namespace melvorin {

// The pop-up about karaoke on the computer that the start wizard's link opens: no frame, one text field.
// A click on the text hides it, and so does any other window becoming active. Child: Memo1.
class TForm22 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm22(QWidget* parent = nullptr);

  // Shows the pop-up over `link` (a child of the wizard `window`), kept on the screen.
  void showOver(const QWidget& window, const QWidget& link);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTextEdit* text_;
  // The screen's far corner, from the first placement in its middle.
  std::optional<ScreenPoint> limits_;
};

}  // namespace melvorin
