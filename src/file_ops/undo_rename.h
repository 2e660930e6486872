#pragma once

#include <string>
#include <vector>

#include "file_ops/rename_journal.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/failed_files.h"
#include "platform/message_sink.h"
#include "platform/progress_steps.h"

namespace melvorin {

// What taking back the journal's last batch did.
struct UndoneBatch {
  bool found = false;  // the journal held a batch, and it is out of the journal now
  JournalBatch batch;
  std::vector<JournalRename> renamedBack;
  // The files that kept their new names: gone from them, or their old name taken (by new path).
  FailedFiles failed;
  std::vector<std::string> problems;  // the journal's
};

// Takes back the last batch of the journal, its renames in reverse order: each file whose new name is
// still there goes back to its old name when that is free (never replacing a file); the others are told.
// The batch leaves the journal either way, so that the next undo takes the one before it.
UndoneBatch undoLastRenameBatch(RenameJournal& journal, FileSystem& files, const WorkProgress& progress = {});

// The rows whose files went back: their disk names and name cells take the old names. Returns how many.
int takeUndoneRenames(SongTable& table, TableState& state, FileSystem& files,
                      const std::vector<JournalRename>& renamedBack);

// Tells the journal's problems, that there was nothing to take back, or the files that kept their names.
void reportUndo(MessageSink& messages, const UndoneBatch& undone);

// "Не удалось вернуть прежнее имя N файла(ов):", the heading over the files that kept their new names.
std::string undoFailuresHeading(std::size_t count);

// "Отмена переименования: возвращено прежнее имя N файла(ов)", the information label after an undo.
std::string undoneRenamesLabel(int count);

}  // namespace melvorin
