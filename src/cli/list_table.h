#pragma once

#include <string>

#include "model/song_table.h"

namespace melvorin::cli {

// Fills `table` from a list file as the program opens one (marks as the file has them). A file that is
// not a whole list throws Failure with its message.
void readListTable(const std::string& path, SongTable& table);

// Throws Failure with the system's reason unless `path` is a folder (after following links).
void requireFolder(const std::string& path);

// Writes `table` as a list file, replacing `path` atomically; a failure is thrown as Failure.
void writeListTable(const std::string& path, const SongTable& table);

}  // namespace melvorin::cli
