// Writes the files made from melvorin-cli's command table at build time:
//   melvorin-cli-generate manual TEMPLATE OUTPUT   the manual page
//   melvorin-cli-generate bash OUTPUT              the bash completion
//   melvorin-cli-generate zsh OUTPUT               the zsh completion
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/manual_page.h"
#include "cli/shell_completion.h"

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  if (!((kind == "manual" && argc == 4) || ((kind == "bash" || kind == "zsh") && argc == 3))) {
    std::cerr << "usage: melvorin-cli-generate manual TEMPLATE OUTPUT | bash OUTPUT | zsh OUTPUT\n";
    return 2;
  }
  std::string text;
  if (kind == "manual") {
    std::ifstream in(argv[2], std::ios::binary);
    const std::string pageTemplate{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
      std::cerr << "melvorin-cli-generate: cannot read " << argv[2] << "\n";
      return 1;
    }
    text = melvorin::cli::manualPage(pageTemplate);
  } else {
    text = kind == "bash" ? melvorin::cli::bashCompletion() : melvorin::cli::zshCompletion();
  }
  const char* output = argv[argc - 1];
  std::ofstream out(output, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "melvorin-cli-generate: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
