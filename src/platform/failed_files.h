#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace melvorin {

// A file that one step of a batch could not handle, and why; the batch goes on with the others.
struct FailedFile {
  std::string path;    // native
  std::string reason;  // Windows-1251
  bool operator==(const FailedFile&) const = default;
};

using FailedFiles = std::vector<FailedFile>;

// The reason of a failure that the system gave: its text, and for a path other than the failed file's
// own (the target of a rename or a copy) that path in front.
std::string failureReason(const std::string& ownPath, const std::string& failurePath, std::string_view systemText);

// The heading and one line per file ("path: reason"), "\n\r" between them: how a sink that shows only
// texts tells the failed files.
std::string failedFilesText(std::string_view heading, const FailedFiles& files);

}  // namespace melvorin
