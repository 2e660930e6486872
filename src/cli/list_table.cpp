#include "cli/list_table.h"

#include "platform/file_system.h"
#include "store/list_file.h"

namespace melvorin::cli {

void readListTable(const std::string& path, SongTable& table) {
  table.fill(readListFile(path, systemFileSystem()), FillMarks::FromNumberText);
}

void writeListTable(const std::string& path, const SongTable& table) { writeListFile(path, table, systemFileSystem()); }

}  // namespace melvorin::cli
