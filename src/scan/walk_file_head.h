#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string_view>

namespace melvorin {

struct FileHead {
  std::string_view bytes;  // points into the caller's buffer
  std::uint64_t size = 0;
  std::time_t modified = 0;
  int error = 0;  // errno of a failed open or read; 0 on success
};

// Opens `name` in the folder `folderFd` and reads its first bytes with one read into `buffer`. Opens without
// blocking, so that a FIFO or a device cannot hang the walk.
FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer);

}  // namespace melvorin
