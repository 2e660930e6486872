#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "platform/file_system.h"
#include "store/list_file.h"

namespace melvorin::cli {

namespace {

// Rows go out as they are read, so that a big list is never held in memory.
int runShow(const std::string& listPath, std::ostream& out) {
  std::string line;
  const auto printRow = [&out, &line](const ListFileCells& cells) {
    line.clear();
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (column > 0) line += '\t';
      line += terminalField(cells[column]);
    }
    line += '\n';
    out << line;
  };
  readListFile(listPath, printRow, systemFileSystem());
  return kExitOk;
}

}  // namespace

CommandAction showCommand(CLI::App& command) {
  command.description("print the rows of a list file as tab-separated UTF-8");
  command.footer(
      "One line per row, its ten fields separated by tabs: number (with the mark V when the row is\n"
      "marked), file name, folder, title and performer, author of the words, composer, made by, size,\n"
      "date and time. A tab inside a field becomes a space, any other control character a question\n"
      "mark. A file that is not a list file, or whose counts cannot be right, is refused with one\n"
      "message, and nothing is printed.");
  auto listPath = std::make_shared<std::string>();
  command.add_option("LIST.mlv", *listPath, "the list file to read")->required();
  return [listPath](std::ostream& out, std::ostream& /*err*/) { return runShow(*listPath, out); };
}

}  // namespace melvorin::cli
