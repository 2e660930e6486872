#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "platform/cp1251.h"
#include "store/list_file.h"

namespace melvorin::cli {

int showCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 1 || (arguments[0].starts_with("-") && arguments[0] != "-"))
    throw UsageError("show: give exactly one list file");
  const ListFileRead read = readListFile(arguments[0]);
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

}  // namespace melvorin::cli
