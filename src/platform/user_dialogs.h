#pragma once

#include <optional>
#include <string>

#include "platform/message_sink.h"

namespace melvorin {

// The questions the windows ask the user through the platform: message boxes and file dialogs.
// The program uses Qt's dialogs; tests answer with a fake. Paths are native (UTF-8) paths.
class UserDialogs : public MessageSink {
 public:
  // `startFolder` is where the chooser opens; `canCreate` offers making a new folder.
  virtual std::optional<std::string> chooseFolder(const std::string& startFolder, bool canCreate) = 0;
  // `filter` in Qt's form, e.g. "Файлы списка (Melvorin) (*.mlv);;Все файлы (*)" (UTF-8).
  virtual std::optional<std::string> chooseFileToOpen(const std::string& filter) = 0;
  // The dialog adds `defaultSuffix` to a name typed without one and asks before overwriting.
  virtual std::optional<std::string> chooseFileToSave(const std::string& filter, const std::string& defaultSuffix) = 0;
};

}  // namespace melvorin
