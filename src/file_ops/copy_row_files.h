#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/progress_steps.h"

namespace melvorin {

class FileSystem;
class SongTable;

// A file that was not copied and why: its native path and the reason, Windows-1251.
struct FailedCopy {
  std::string path;
  std::string reason;
};

struct CopyReport {
  int copied = 0;
  // Copies that failed, in the order tried: a file of the same name already there, a missing source,
  // no access ...
  std::vector<FailedCopy> failures;
  int failed() const { return static_cast<int>(failures.size()); }
};

// The destination folder text as copies use it: without surrounding blanks.
std::string_view trimmedFolderText(std::string_view text);

// Copies the files of `rows` (1-based) into the folder `destination` (native path; surrounding blanks
// are trimmed), keeping their names and never replacing a file. The folder is created, one level,
// before the first copy when it is missing; a failure there throws and leaves the copies made before it.
// A failed copy is told in the report and the others go on. `progress` counts the files.
CopyReport copyRowFiles(const SongTable& table, const std::vector<int>& rows, const std::string& destination,
                        FileSystem& files, const WorkProgress& progress = {});

}  // namespace melvorin
