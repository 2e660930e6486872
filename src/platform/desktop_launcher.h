#pragma once

#include <string>

namespace melvorin {

// Opens a file with the application the desktop has for its type, without waiting for it.
class DesktopLauncher {
 public:
  virtual ~DesktopLauncher() = default;
  // Throws Failure when no application can be started for the file.
  virtual void open(const std::string& nativePath) = 0;
};

}  // namespace melvorin
