#pragma once

#include <string>
#include <string_view>

namespace melvorin {

class SongTable;

// Where a row's file is and what it is called on disk (native, UTF-8 paths).
struct RowFile {
  std::string path;
  // The last part of the path; empty when the name cell names no file of the folder ("", ".", "..", a
  // name holding "/" or a byte 0).
  std::string name;
};

// A name that keeps a file in its folder: not empty, no "/", not "." or "..", and no byte 0 (which would
// end the name early on its way to the system).
bool staysInFolder(std::string_view name);

// The folder of the row's file on disk (its disk name's), native, ending with "/".
std::string nativeFolderOf(const SongTable& table, int row);

// The row's file: its native path while its name and folder cells still equal its disk name and stored
// folder; otherwise the file that the folder and name cells name. Copies, renames and playback share it.
RowFile rowFile(const SongTable& table, int row);

}  // namespace melvorin
