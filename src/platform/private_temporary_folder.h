#pragma once

#include <string>
#include <string_view>

namespace melvorin {

// The program's own folder for the temporary files it hands to other programs (a workbook for the
// spreadsheet, documents for the word processor): $XDG_RUNTIME_DIR/melvorin, or /tmp/melvorin-<uid>
// where the desktop has no runtime folder. Only the user may enter it. The files that earlier runs
// left there are removed when a run first uses it; those of runs still going stay.
class PrivateTemporaryFolder {
 public:
  // The folder under `base` (a folder that exists); throws Failure when it cannot be made or is not
  // the user's own private folder (another user may have put one in its place).
  explicit PrivateTemporaryFolder(const std::string& base);

  // The one of this run, under the runtime folder or /tmp.
  static PrivateTemporaryFolder& ofThisRun();

  const std::string& path() const { return path_; }
  // A new empty file named "<pid>-<stem>-XXXXXX<suffix>" in the folder; returns its path.
  std::string createFile(std::string_view stem, std::string_view suffix) const;
  // A new link of that name to `target`; returns its path.
  std::string createLink(const std::string& target, std::string_view stem, std::string_view suffix) const;

 private:
  void removeFilesOfEndedRuns() const;

  std::string path_;
};

}  // namespace melvorin
