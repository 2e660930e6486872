#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_ops/row_file.h"
#include "model/song_table.h"
#include "platform/failed_files.h"
#include "platform/file_system.h"

namespace melvorin {

// Renames a row's file within its folder to `newName` (Windows-1251) without changing the table; gives
// why not when the name would leave the folder or the system refused (an existing file is never
// replaced). A name the file has already succeeds without touching it.
std::optional<std::string> renameRowFileOnDisk(const SongTable& table, FileSystem& files, int row,
                                               const std::string& newName);

// What the disk part of a rename batch did: the rows whose files now bear their new names, and the
// files that kept theirs. The table learns of the renames afterwards.
struct RenamesOnDisk {
  struct Renamed {
    int row;
    std::string newName;
  };
  std::vector<Renamed> renamed;
  FailedFiles failed;
};

// The heading over the failed renames: "Не удалось переименовать N файла(ов):".
std::string renameFailuresHeading(std::size_t count);

}  // namespace melvorin
