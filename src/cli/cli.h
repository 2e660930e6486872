#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace melvorin::cli {

// Exit statuses of melvorin-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // bad input, a failed read or write
inline constexpr int kExitUsage = 2;    // bad arguments

// Runs melvorin-cli with its arguments (without the program name). "-" as a file reads `in` or writes
// `out`.
int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace melvorin::cli
