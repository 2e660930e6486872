#include "file_ops/rename_row_file.h"

#include "platform/cp1251.h"

namespace melvorin {

bool renameRowFile(SongTable& table, FileSystem& files, int row, const std::string& newName) {
  if (!staysInFolder(newName)) return false;
  const std::string from = diskPathOf(table, row, files);
  const std::string to = folderOfPath(from) + nativeNameFor(table, row, from, newName);
  if (from != to) {
    try {
      files.renameNoReplace(from, to);
    } catch (const Failure&) {
      return false;
    }
  }
  table.setDiskName(row, newName);
  return true;
}

std::string renameFailureStart(const SongTable& table, int row) {
  return utf8ToCp1251("Не удалось переименовать ") + table.storedFolder(row) + table.diskName(row);
}

}  // namespace melvorin
