#include "file_ops/row_file.h"

#include "app/song_table/song_table.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

bool namesAFileOfTheFolder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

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
  if (!namesAFileOfTheFolder(file.name)) file.name.clear();
  return file;
}

}  // namespace melvorin
