#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <functional>

// Small pieces the program's windows share.
namespace melvorin {

// A push button named `objectName`, with a UTF-8 caption, added to the end of `row`.
QPushButton* addButton(QBoxLayout& row, const char* objectName, const char* caption, QWidget* parent);

// A label named `objectName` with a UTF-8 text that wraps at the window's width.
QLabel* wrappedLabel(const char* objectName, const char* text, QWidget* parent);

// "OK" (the default button) and "Отмена" at the end of `row`, running `ok` and `cancel`.
void addOkAndCancel(QBoxLayout& row, QWidget* dialog, const char* okName, const char* cancelName,
                    const std::function<void()>& ok, const std::function<void()>& cancel);

// Shows a window that may be hidden or behind others, and makes it the active one.
void bringToFront(QWidget& window);

}  // namespace melvorin
