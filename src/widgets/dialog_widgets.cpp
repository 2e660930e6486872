/*
 * Builds the named buttons and labels that dialogs share, and brings windows to the front without
 * letting them drift down the screen. The widgets belong to the parent passed in, while the
 * layouts only place them.
 */
#include "widgets/dialog_widgets.h"

#include "widgets/windows_on_screen.h"

namespace melvorin {

QPushButton* addButton(QBoxLayout& row, const char* objectName, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  row.addWidget(button);
  return button;
}

QLabel* wrappedLabel(const char* objectName, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setWordWrap(true);
  return label;
}

void addOkAndCancel(QBoxLayout& row, QWidget* dialog, const char* okName, const char* cancelName,
                    const std::function<void()>& ok, const std::function<void()>& cancel) {
  QPushButton* okButton = addButton(row, okName, "OK", dialog);
  okButton->setDefault(true);
  // The dialog is the connection's context, so the handler is dropped when the dialog is
  // destroyed.
  QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
  QObject::connect(addButton(row, cancelName, "Отмена", dialog), &QPushButton::clicked, dialog, cancel);
}

void bringToFront(QWidget& window) {
  // Shown again, a window would come back lower by its frame: it returns to where its frame was.
  const bool shownBefore = window.testAttribute(Qt::WA_WState_ExplicitShowHide) && window.isHidden();
  // Must be read before show(), which can shift the window.
  const QPoint framePosition = window.pos();
  window.show();
  if (shownBefore) {
    window.move(framePosition);
    keepInsideScreen(window);
  }
  window.raise();
  window.activateWindow();
}

}  // namespace melvorin
