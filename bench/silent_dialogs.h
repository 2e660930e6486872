#pragma once

#include <optional>
#include <string>

#include "platform/user_dialogs.h"

namespace melvorin::bench {

// Dialogs that nobody answers but with the answers set here.
class SilentDialogs final : public UserDialogs {
 public:
  void message(std::string_view) override {}
  std::optional<std::string> chooseFolder(const std::string&, bool) override { return chosenFolder; }
  std::optional<std::string> chooseFileToOpen(const std::string&) override { return fileToOpen; }
  std::optional<std::string> chooseFileToSave(const std::string&, const std::string&) override { return std::nullopt; }

  std::optional<std::string> chosenFolder;  // the folder chooser's answer
  std::optional<std::string> fileToOpen;    // the open dialog's answer
};

}  // namespace melvorin::bench
