#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace melvorin::test {

// What one run of melvorin-cli gave: its exit status and everything it wrote.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// `input` is what the command finds on standard input.
inline CliRun runCli(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = cli::run(arguments, in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace melvorin::test
