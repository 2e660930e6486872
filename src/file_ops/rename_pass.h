#pragma once

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"

namespace melvorin {

// What the renames of the table need: the table and its state, the disk, and where failures are told
// (only when the rename-error setting is ticked).
struct RenameContext {
  SongTable& table;
  TableState& state;
  FileSystem& files;
  MessageSink& messages;
  bool reportFailures;
};

// Renames on disk every row whose file-name cell differs from its disk name, to the cell's text in the
// same folder; a file that is gone is skipped, a failure is told and the pass goes on. Returns how many
// files were renamed.
int runRenamePass(const RenameContext& context);

// "Переименовано N файла(ов)", the information label after a pass.
std::string renamedFilesLabel(int count);

}  // namespace melvorin
