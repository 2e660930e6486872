/*
 * Builds a named button and appends it to the layout; its parent widget, not the caller, deletes
 * it.
 */
#include "platform/dialog_buttons.h"

namespace melvorin {

QPushButton* addButton(QBoxLayout& row, const char* objectName, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  row.addWidget(button);
  return button;
}

}  // namespace melvorin
