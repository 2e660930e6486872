#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace melvorin::cli {

// Thrown for arguments that do not fit the command; the message is one line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int scanCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int showCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// A program message (Windows-1251, "\n\r" for a line break) as UTF-8 lines for a terminal.
std::string terminalText(std::string_view message);

}  // namespace melvorin::cli
