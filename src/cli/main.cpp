#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return melvorin::cli::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
