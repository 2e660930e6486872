#include "file_ops/row_file.h"

#include "model/song_table.h"
#include "platform/cp1251.h"

namespace melvorin {

bool staysInFolder(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string nativeFolderOf(const SongTable& table, int row) {
  std::string path = table.filePath(row);
  const std::size_t slash = path.rfind('/');
  path.resize(slash == std::string::npos ? 0 : slash + 1);
  return path;
}

RowFile rowFile(const SongTable& table, int row) {
  const std::string_view nameCell = table.cell(kFileNameColumn, row);
  const std::string_view folderCell = table.cell(kFolderColumn, row);
  RowFile file;
  if (nameCell == table.diskName(row) && folderCell == table.storedFolder(row)) {
    file.path = table.filePath(row);
    file.name = file.path.substr(file.path.rfind('/') + 1);
  } else {
    file.name = cp1251ToUtf8(nameCell);
    file.path = cp1251ToUtf8(folderCell) + file.name;
  }
  if (!staysInFolder(file.name)) file.name.clear();
  return file;
}

}  // namespace melvorin
