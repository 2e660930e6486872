#pragma once

#include <string>

namespace melvorin {

// $HOME, else the home folder of the user's account entry; empty when neither is known.
std::string homeFolder();

// The folder an XDG base-directory variable names (XDG_CONFIG_HOME, XDG_STATE_HOME ...), else the home
// folder followed by `belowHome` (".config", ".local/state"). A relative value is invalid and ignored.
std::string xdgBaseFolder(const char* variable, const char* belowHome);

}  // namespace melvorin
