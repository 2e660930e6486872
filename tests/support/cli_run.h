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

inline CliRun runCli(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = cli::run(arguments, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace melvorin::test
