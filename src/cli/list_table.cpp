#include "cli/list_table.h"

#include <sys/stat.h>

#include <cerrno>
#include <ostream>
#include <utility>

#include "cli/commands.h"
#include "platform/failure.h"
#include "store/list_file.h"

namespace melvorin::cli {

bool readListTable(const std::string& path, SongTable& table, std::ostream& err) {
  ListFileRead read = readListFile(path);
  if (read.error) {
    err << "melvorin-cli: " << terminalText(*read.error) << "\n";
    return false;
  }
  table.fill(std::move(read.rows), FillMarks::FromNumberText);
  return true;
}

void requireFolder(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) throw Failure::system(errno, path);
  if (!S_ISDIR(status.st_mode)) throw Failure::system(ENOTDIR, path);
}

bool writeListTable(const std::string& path, const SongTable& table, std::ostream& err) {
  if (const auto error = writeListFile(path, table)) {
    err << "melvorin-cli: " << terminalText(*error) << "\n";
    return false;
  }
  return true;
}

}  // namespace melvorin::cli
