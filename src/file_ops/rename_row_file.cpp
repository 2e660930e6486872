/*
 * Renames one row's file on disk within its own folder and turns a refusal into a text for the
 * user.
 */
#include "file_ops/rename_row_file.h"

#include "platform/cp1251.h"

namespace melvorin {

std::optional<std::string> renameRowFileOnDisk(const SongTable& table, FileSystem& files, int row,
                                               const std::string& newName) {
  if (!staysInFolder(newName)) return utf8ToCp1251("Недопустимое имя файла: \"") + newName + "\"";
  const std::string from = diskPathOf(table, row, files);
  // The folder is taken from the file's present path: "/k/a.kar" with the new name "b.kar" gives
  // "/k/b.kar".
  const std::string to = folderOfPath(from) + nativeNameFor(table, row, from, newName);
  if (from == to) return std::nullopt;
  try {
    files.renameNoReplace(from, to);
  } catch (const Failure& failure) {
    return failureReason(from, failure.path(), failure.text());
  }
  return std::nullopt;
}

std::string renameFailuresHeading(std::size_t count) {
  return utf8ToCp1251("Не удалось переименовать ") + std::to_string(count) + utf8ToCp1251(" файла(ов):");
}

}  // namespace melvorin
