#pragma once

#include <string>

namespace melvorin::cli {

// The completion scripts of melvorin-cli, made from the command table: commands, their options, the
// words an option's value may be, and files or folders where an argument names one.
std::string bashCompletion();
std::string zshCompletion();

}  // namespace melvorin::cli
