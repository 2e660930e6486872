#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string_view>

namespace melvorin {

// A karaoke file that the walk has found, before it reads the file's head.
struct ListedFile {
  std::string_view folderPath;  // native, without the trailing "/"
  std::string_view folderText;  // Windows-1251, without the trailing "/"
  std::string_view name;        // native
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

inline constexpr int kUnknownFile = -1;

// The caller's number (0 or more) for a file whose row it has already, so that the walk need not read
// the file's head; kUnknownFile to have it read. Called from the reader threads, several at once.
using KnownFileLookup = std::function<int(const ListedFile& file)>;

}  // namespace melvorin
