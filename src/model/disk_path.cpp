/*
 * Finds a row's file: its native path if it has one, else folder and name joined and resolved
 * through `files`.
 */
#include "model/disk_path.h"

#include "model/song_table.h"
#include "platform/text_path.h"

namespace melvorin {

std::string diskPathOf(const SongTable& table, int row, FileSystem& files) {
  const std::string& nativePath = table.nativePath(row);
  if (!nativePath.empty()) return nativePath;
  return nativePathOfText(table.storedFolder(row) + table.diskName(row), files);
}

}  // namespace melvorin
