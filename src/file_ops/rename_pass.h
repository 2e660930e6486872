#pragma once

#include "file_ops/rename_row_file.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/batch_runner.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"

namespace melvorin {

// What the renames of the table need: the table and its state, the disk, where failures are told
// (only when the rename-error setting is ticked), and how the renames on disk are run.
struct RenameContext {
  SongTable& table;
  TableState& state;
  FileSystem& files;
  MessageSink& messages;
  bool reportFailures;
  BatchRunner runBatch;
};

// Renames on disk every row whose file-name cell differs from its disk name, to the cell's text in the
// same folder; a file that is gone is skipped, a failure is noted and the pass goes on. The failed files
// are told together at the end. Returns how many files were renamed.
int runRenamePass(const RenameContext& context);

// Gives the table the disk names of the files renamed (and the file-name cells too when
// `writeNameCells`), marks it modified when any was, and tells the failed files. Returns how many were
// renamed.
int takeRenames(const RenameContext& context, const RenamesOnDisk& done, bool writeNameCells);

// "Переименовано N файла(ов)", the information label after a pass.
std::string renamedFilesLabel(int count);

}  // namespace melvorin
