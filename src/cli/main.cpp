/*
 * Passes the arguments after the program name to run, with output through a descriptor-backed
 * buffer, and exits with the status finishOutput returns.
 */
#include <unistd.h>

#include <iostream>

#include "cli/cli.h"
#include "cli/standard_output.h"

int main(int argc, char** argv) {
  melvorin::cli::holdStandardDescriptors();
  std::ios::sync_with_stdio(false);
  melvorin::cli::DescriptorOutput buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const int status = melvorin::cli::run(std::vector<std::string>(argv + 1, argv + argc), std::cin, out, std::cerr);
  return melvorin::cli::finishOutput(out, buffer, std::cerr, status);
}
