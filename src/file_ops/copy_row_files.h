#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/failed_files.h"
#include "platform/progress_steps.h"

namespace melvorin {

class FileSystem;
class SongTable;

struct CopyReport {
  int copied = 0;
  // Copies that failed, each with its reason: a file of the same name already there, a missing source,
  // no access ...
  FailedFiles failed;
};

// The destination folder text as copies use it: without surrounding blanks.
std::string_view trimmedFolderText(std::string_view text);

// Copies the files of `rows` (1-based) into the folder `destination` (native path; surrounding blanks
// are trimmed), keeping their names and never replacing a file. The folder is created, one level,
// before the first copy when it is missing; a failure there throws and leaves the copies made before it.
// A failed copy is noted and the others go on. `progress` counts the files.
CopyReport copyRowFiles(const SongTable& table, const std::vector<int>& rows, const std::string& destination,
                        FileSystem& files, const WorkProgress& progress = {});

}  // namespace melvorin
