/*
 * Finds a row's native path and file name, and checks or converts names meant for its folder.
 * rowFile relies on the known disk path while the cells still match it, and otherwise resolves the
 * text of the cells.
 */
#include "file_ops/row_file.h"

#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/text_path.h"

namespace melvorin {

bool staysInFolder(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string folderOfPath(const std::string& path) {
  // The slash stays with the folder, so folder + name is a whole path again: "/k/a.kar" gives
  // "/k/".
  const std::size_t slash = path.rfind('/');
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1);
}

std::string nativeNameFor(const SongTable& table, int row, const std::string& diskPath, std::string_view nameCp1251) {
  // All three must hold: no native path is recorded, the path is the stored text byte for byte,
  // and it has bytes that conversion would change. A pure ASCII path fails the last test, so its
  // new name is written as UTF-8.
  const bool foundByBytes = table.nativePath(row).empty() &&
                            diskPath == table.storedFolder(row) + table.diskName(row) &&
                            diskPath != cp1251ToUtf8(diskPath);
  return foundByBytes ? std::string(nameCp1251) : cp1251ToUtf8(nameCp1251);
}

RowFile rowFile(const SongTable& table, int row, FileSystem& files) {
  const std::string_view nameCell = table.cell(kFileNameColumn, row);
  const std::string_view folderCell = table.cell(kFolderColumn, row);
  const bool onDisk = nameCell == table.diskName(row) && folderCell == table.storedFolder(row);
  RowFile file;
  file.path =
      onDisk ? diskPathOf(table, row, files) : nativePathOfText(std::string(folderCell) + std::string(nameCell), files);
  file.name = file.path.substr(folderOfPath(file.path).size());
  // The name cell itself is judged: "../a.kar" ends in a name that would do, but leaves the folder.
  if (!staysInFolder(onDisk ? std::string_view(file.name) : nameCell)) file.name.clear();
  return file;
}

}  // namespace melvorin
