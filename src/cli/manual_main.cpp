// Writes melvorin-cli's manual page at build time: manual_page TEMPLATE OUTPUT.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/manual_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: melvorin-cli-manual TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string pageTemplate{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::ofstream out(argv[2], std::ios::binary);
  out << melvorin::cli::manualPage(pageTemplate);
  // Closing flushes what is still buffered, so a write that fails only then is seen by the check
  // below.
  out.close();
  // Reading through istreambuf_iterator does not set the stream's state, so reaching the
  // template's end is no failure here.
  if (!in || !out) {
    std::cerr << "melvorin-cli-manual: cannot read " << argv[1] << " or write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
