#pragma once

#include <string>
#include <vector>

namespace melvorin {

// One file that a batch (copies, renames) could not handle, for the list shown when the batch ends.
struct FailedFile {
  std::string path;    // native, as the batch tried it
  std::string reason;  // Windows-1251: the system's text, or why the batch did not try
};

using FailedFiles = std::vector<FailedFile>;

}  // namespace melvorin
