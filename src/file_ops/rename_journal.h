#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "file_ops/rename_plan.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace melvorin {

// One file a batch renamed (native paths).
struct JournalRename {
  std::string oldPath;
  std::string newPath;
  bool operator==(const JournalRename&) const = default;
};

// One rename batch as the journal keeps it.
struct JournalBatch {
  std::time_t time = 0;
  RenameKind kind = RenameKind::Pass;
  std::vector<JournalRename> renames;
  bool operator==(const JournalBatch&) const = default;
};

// What reading the journal gave: its whole batches, oldest first, and the problems to tell the user
// (Windows-1251). A damaged journal has been set aside under a name of its own, never removed; the whole
// batches read from it stay.
struct JournalContents {
  std::vector<JournalBatch> batches;
  std::vector<std::string> problems;
  // False when a damaged journal could not be set aside: it is then left as it is, not written over.
  bool writable = true;
};

// The journal of rename batches that an undo takes back, newest last, at most the last 100. One file,
// replaced whole through FileSystem::replaceFile for every change, so that a failure or a kill leaves the
// previous journal whole.
class RenameJournal {
 public:
  static constexpr std::size_t kMaxBatches = 100;

  RenameJournal(std::string path, FileSystem& files, const Clock& clock)
      : path_(std::move(path)), files_(files), clock_(clock) {}

  const std::string& path() const { return path_; }

  JournalContents read();
  // Adds a batch of this moment after the others, the oldest going beyond the bound; a journal that cannot
  // be read or written never stops a rename: the problems come back to be told.
  std::vector<std::string> append(RenameKind kind, std::vector<JournalRename> renames);
  // Replaces the journal by `batches` (the folders are made as needed); throws Failure.
  void write(const std::vector<JournalBatch>& batches);

  // $XDG_STATE_HOME/melvorin/rename-journal, else ~/.local/state/melvorin/rename-journal.
  static std::string defaultPath();

 private:
  // Renames the damaged file aside; gives the name it got, or empty when it could not.
  std::string setAside();

  std::string path_;
  FileSystem& files_;
  const Clock& clock_;
};

// The journal's file format, for its reader and writer.
std::string encodeJournal(const std::vector<JournalBatch>& batches);
// The whole batches; `damaged` tells whether anything else was there.
std::vector<JournalBatch> decodeJournal(std::string_view bytes, bool& damaged);

}  // namespace melvorin
