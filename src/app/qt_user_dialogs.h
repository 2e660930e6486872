#pragma once

#include <QObject>
#include <QPointer>

#include "platform/user_dialogs.h"

class QWidget;

namespace melvorin {

// Qt's message box and Qt's own file dialogs (not the desktop's), so that they speak the program's
// language. Each belongs to the window the user acts in, the one active last: the window manager
// stacks it over that window and gives the focus back there when it closes.
class QtUserDialogs final : public UserDialogs {
 public:
  // After the application is made.
  QtUserDialogs();

  // The owner until a window of the program has been active.
  void setParent(QWidget* parent) { parent_ = parent; }

  void message(std::string_view text) override;
  void failedFiles(std::string_view heading, const FailedFiles& files) override;
  std::optional<std::string> chooseFolder(const std::string& startFolder, bool canCreate) override;
  std::optional<std::string> chooseFileToOpen(const std::string& filter) override;
  std::optional<std::string> chooseFileToSave(const std::string& filter, const std::string& defaultSuffix) override;

  // The window a dialog opened now belongs to.
  QWidget* owner() const;

 private:
  void rememberActiveWindow();

  QWidget* parent_ = nullptr;
  // The activation moves after the window system's events: between a dialog's end and its owner's
  // return no window may be active.
  QPointer<QWidget> lastActive_;
  // Ends the watch of the activation with this object.
  QObject watch_;
};

}  // namespace melvorin
