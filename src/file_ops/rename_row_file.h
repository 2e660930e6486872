#pragma once

#include <string>
#include <string_view>

#include "file_ops/row_file.h"
#include "model/song_table.h"
#include "platform/file_system.h"

namespace melvorin {

// Renames a row's file within its folder and makes `newName` its disk name; false when the name would
// leave the folder or the system refused (an existing file is never replaced). A name the file has
// already succeeds without touching it.
bool renameRowFile(SongTable& table, FileSystem& files, int row, const std::string& newName);

// "Не удалось переименовать " and the row's file as the table knows it; each rename message goes on
// with its own reason.
std::string renameFailureStart(const SongTable& table, int row);

}  // namespace melvorin
