/*
 * Helpers that drive Qt dialogs from tests by sending events straight to the widgets, and a dialog
 * service that records messages in place of showing them. A test activates a window first, as the
 * dialogs read their settings at that moment, and then clicks or types.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/user_dialogs.h"

namespace melvorin {

// Shows a window and makes it the active one, as a click on it would.
inline void becomeActive(QWidget& window) {
  window.show();
  QApplication::processEvents();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&window, &activate);
}

inline void click(QWidget& window, const char* name) {
  auto* control = window.findChild<QAbstractButton*>(name);
  // A fatal assertion leaves this helper alone; the calling test runs on.
  ASSERT_NE(control, nullptr) << name;
  control->click();
}

// Key presses, so that the widget reacts as to a user typing.
inline void typeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    // The character travels as the event's text, with key code 0, so letters without a Qt key
    // constant work too.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(widget, &press);
  }
}

inline void pressKey(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Answers each file or folder question as if the user had cancelled, and keeps messages in order
// for the test to compare.
class RecordingDialogs : public UserDialogs {
 public:
  void message(std::string_view text) override { messages.emplace_back(text); }
  std::optional<std::string> chooseFolder(const std::string&, bool) override { return std::nullopt; }
  std::optional<std::string> chooseFileToOpen(const std::string&) override { return std::nullopt; }
  std::optional<std::string> chooseFileToSave(const std::string&, const std::string&) override { return std::nullopt; }

  std::vector<std::string> messages;
};

}  // namespace melvorin
