#pragma once

#include <string>
#include <vector>

namespace melvorin {

// What the window program's command line asks for, read before any window exists, so that the answer
// needs no display and an option is never opened as a list file.
struct ProgramArguments {
  enum class Request { Run, Help, Version, Bad };
  Request request = Request::Run;
  // The list file to open in place of the start wizard; empty for none.
  std::string listFile;
  // For Bad: what is wrong, one line (UTF-8).
  std::string error;
};

// The program's arguments after its name. Qt's own options (-platform NAME, -style NAME, -reverse ...)
// are left for Qt; "--" ends the options, so that a list file may start with "-".
ProgramArguments readProgramArguments(const std::vector<std::string>& arguments);

// The help of the window program (UTF-8).
std::string programHelp();

// Why no window can be shown, or "" when one may be: no platform asked for and neither an X nor a
// Wayland display given. `environment` gives a variable's value ("" when unset).
std::string missingDisplayReason(const std::vector<std::string>& arguments,
                                 std::string (*environment)(const char* name));

}  // namespace melvorin
