#pragma once

#include "platform/user_dialogs.h"

class QWidget;

namespace melvorin {

// Qt's message box and Qt's own file dialogs (not the desktop's), so that they speak the program's
// language.
class QtUserDialogs final : public UserDialogs {
 public:
  // Dialogs are placed over `parent` once it is set.
  void setParent(QWidget* parent) { parent_ = parent; }

  void message(std::string_view text) override;
  void failedFiles(std::string_view heading, const FailedFiles& files) override;
  std::optional<std::string> chooseFolder(const std::string& startFolder, bool canCreate) override;
  std::optional<std::string> chooseFileToOpen(const std::string& filter) override;
  std::optional<std::string> chooseFileToSave(const std::string& filter, const std::string& defaultSuffix) override;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace melvorin
