#pragma once

#include "platform/desktop_launcher.h"

namespace melvorin {

// The freedesktop launcher: the file's type and its application from the desktop's MIME database
// (xdg-mime), then xdg-open started detached. Programs run with argument lists, never through a shell.
class XdgDesktopLauncher final : public DesktopLauncher {
 public:
  LaunchResult open(const std::string& nativePath) override;
};

// The launcher of this desktop.
DesktopLauncher& desktopLauncher();

}  // namespace melvorin
