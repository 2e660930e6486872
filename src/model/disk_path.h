#pragma once

#include <string>

namespace melvorin {

class FileSystem;
class SongTable;

// The row's file on disk as the table knows it: its native path, or, for a row from a list file, what
// its stored folder and disk name name (their UTF-8 form, or their own Windows-1251 bytes where only
// those name a file). Every command that finds a row's file starts here.
std::string diskPathOf(const SongTable& table, int row, FileSystem& files);

}  // namespace melvorin
