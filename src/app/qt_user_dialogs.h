#pragma once

#include "platform/user_dialogs.h"

class QWidget;

namespace melvorin {

// Qt's message box and Qt's own file dialogs (not the desktop's), so that they speak the program's
// language. Each belongs to the window the user acts in, the one active when it opens: the window
// manager stacks it over that window and gives the focus back there when it closes.
class QtUserDialogs final : public UserDialogs {
 public:
  // The owner while no window of the program is active (the end of a batch after the user has
  // switched to another application).
  void setParent(QWidget* parent) { parent_ = parent; }

  void message(std::string_view text) override;
  std::optional<std::string> chooseFolder(const std::string& startFolder, bool canCreate) override;
  std::optional<std::string> chooseFileToOpen(const std::string& filter) override;
  std::optional<std::string> chooseFileToSave(const std::string& filter, const std::string& defaultSuffix) override;

  // The window a dialog opened now belongs to.
  QWidget* owner() const;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace melvorin
