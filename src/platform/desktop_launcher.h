#pragma once

#include <string>

namespace melvorin {

enum class LaunchResult {
  Started,
  MissingFile,
  NoApplication,   // the desktop has no application registered for the file's type
  LauncherFailed,  // the launcher could not be started, or refused the file
};

// Opens a file with the application that the desktop has registered for its type, as a double click in
// the file manager would. The application runs on its own; nobody waits for it.
class DesktopLauncher {
 public:
  virtual ~DesktopLauncher() = default;
  // `nativePath` is the file's path on disk (UTF-8 bytes).
  virtual LaunchResult open(const std::string& nativePath) = 0;
};

}  // namespace melvorin
