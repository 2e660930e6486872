#pragma once

#include "file_ops/rename_plan.h"
#include "file_ops/rename_row_file.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/batch_runner.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"

namespace melvorin {

class RenameJournal;

// What the renames of the table need: the table and its state, the disk, where failures are told
// (only when the rename-error setting is ticked), how the renames on disk are run, and the journal that
// keeps every batch for an undo (none: not kept).
struct RenameContext {
  SongTable& table;
  TableState& state;
  FileSystem& files;
  MessageSink& messages;
  bool reportFailures;
  BatchRunner runBatch;
  RenameJournal* journal = nullptr;
};

// Carries out a plan as it stands: writes its name cells, renames on disk the files planned to be renamed
// (a rename the system refuses after all is a failure like the planned ones), keeps them in the journal,
// gives the table the new disk names, and leaves the kind's trace in the table's state. The failed files
// are told together at the end. Returns how many files were renamed, the unchanged names included.
int runRenamePlan(const RenameContext& context, const RenamePlan& plan);

// Runs `plan` (a planning function given the progress) as the long part of a batch and gives its result.
template <typename Plan>
RenamePlan planInBatch(const BatchRunner& runner, Plan plan) {
  RenamePlan result;
  runBatchWork(runner, [&](const WorkProgress& progress) { result = plan(progress); });
  return result;
}

// Gives the table the disk names of the files renamed (and the file-name cells too when
// `writeNameCells`), marks it modified when any was, and tells the failed files. Returns how many were
// renamed.
int takeRenames(const RenameContext& context, const RenamesOnDisk& done, bool writeNameCells);

}  // namespace melvorin
