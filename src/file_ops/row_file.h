#pragma once

#include <string>
#include <string_view>

#include "model/disk_path.h"

namespace melvorin {

class FileSystem;
class SongTable;

// Where a row's file is and what it is called on disk (native paths).
struct RowFile {
  std::string path;
  // The last part of the path; empty when the name cell names no file of the folder ("", ".", "..", a
  // name holding "/" or a byte 0).
  std::string name;
};

// A name that keeps a file in its folder: not empty, no "/", not "." or "..", and no byte 0 (which would
// end the name early on its way to the system).
bool staysInFolder(std::string_view name);

// The folder part of a native path, ending with "/" ("" for a bare name).
std::string folderOfPath(const std::string& path);

// The native form of a new name (Windows-1251) for the row's file at `diskPath`: UTF-8, or the name's
// own bytes where the file was found by its Windows-1251 bytes, so that the renamed file is found the
// same way.
std::string nativeNameFor(const SongTable& table, int row, const std::string& diskPath, std::string_view nameCp1251);

// The row's file: its disk path while its name and folder cells still equal its disk name and stored
// folder; otherwise the file that the folder and name cells name. Copies, renames, playback and the
// header rewrite share it.
RowFile rowFile(const SongTable& table, int row, FileSystem& files);

}  // namespace melvorin
