#pragma once

#include <string>

namespace melvorin {

// The name pattern (for mkostemp) of the temporary file that a save of `path` writes beside it:
// hidden, naming the file, the program and the saving process, so that a later save can tell it from
// the user's files and from a save still running.
std::string saveTemporaryPattern(const std::string& path);

// Removes the temporary files that saves of `path` killed half-way left beside it: only names of the
// pattern above whose process is gone.
void removeStaleSaveTemporaries(const std::string& path);

}  // namespace melvorin
