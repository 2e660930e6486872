#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "platform/cp1251.h"
#include "store/list_file.h"

namespace melvorin::cli {

namespace {

int runShow(const std::string& listPath, std::ostream& out, std::ostream& err) {
  const ListFileRead read = readListFile(listPath);
  if (read.error) {
    err << "melvorin-cli: " << terminalText(*read.error) << "\n";
    return kExitFailure;
  }
  std::string line;
  for (const SongRow& row : read.rows) {
    line.clear();
    for (int column = 0; column < kColumnCount; ++column) {
      if (column > 0) line += '\t';
      std::string cell = cp1251ToUtf8(row.cells[static_cast<std::size_t>(column)]);
      // A tab would split the cell into two fields; other control characters (a lone CR, escape
      // sequences in file names) would garble the line or the terminal.
      for (char& c : cell) {
        if (c == '\t')
          c = ' ';
        else if ((c >= 0 && c < ' ') || c == '\x7F')
          c = '?';
      }
      line += cell;
    }
    line += '\n';
    out << line;
  }
  return kExitOk;
}

}  // namespace

CommandAction showCommand(CLI::App& command) {
  command.description("print the rows of a list file as tab-separated UTF-8");
  auto listPath = std::make_shared<std::string>();
  command.add_option("LIST.mlv", *listPath, "the list file to read")->required();
  return [listPath](std::ostream& out, std::ostream& err) { return runShow(*listPath, out, err); };
}

}  // namespace melvorin::cli
