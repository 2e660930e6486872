#pragma once

#include <QBoxLayout>
#include <QPushButton>

namespace melvorin {

// A push button named `objectName`, with a UTF-8 caption, added to the end of `row`.
QPushButton* addButton(QBoxLayout& row, const char* objectName, const char* caption, QWidget* parent);

}  // namespace melvorin
