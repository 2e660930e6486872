#pragma once

#include "platform/desktop_launcher.h"

namespace melvorin {

// xdg-open, started detached with the path as its one argument (no shell).
class QtDesktopLauncher final : public DesktopLauncher {
 public:
  void open(const std::string& nativePath) override;
};

}  // namespace melvorin
