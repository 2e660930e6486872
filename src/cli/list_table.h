#pragma once

#include <iosfwd>
#include <string>

#include "model/song_table.h"

namespace melvorin::cli {

// Fills `table` from a list file as the program opens one (marks as the file has them). A file that is
// not a whole list gives its message on `err` and false.
bool readListTable(const std::string& path, SongTable& table, std::ostream& err);

// Throws Failure with the system's reason unless `path` is a folder (after following links).
void requireFolder(const std::string& path);

// Writes `table` as a list file, replacing `path` atomically; a failure gives its message on `err` and
// false.
bool writeListTable(const std::string& path, const SongTable& table, std::ostream& err);

}  // namespace melvorin::cli
