#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_system.h"

namespace melvorin {

// Whether files are there, for a batch over many files: each folder is listed once, far cheaper than a
// look-up per name. A folder that cannot be listed (one the user may pass through but not read) is asked
// name by name.
class FolderNames {
 public:
  explicit FolderNames(FileSystem& files) : files_(files) {}

  bool exists(const std::string& path);
  FileSystem& files() { return files_; }

 private:
  FileSystem& files_;
  // By folder (ending with "/"); none when the folder could not be listed.
  std::unordered_map<std::string, std::optional<std::unordered_set<std::string>>> folders_;
};

}  // namespace melvorin
