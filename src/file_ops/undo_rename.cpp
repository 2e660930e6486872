/*
 * Takes back the newest rename batch in two steps. undoLastRenameBatch works on the journal and
 * the disk alone and returns what it did; takeUndoneRenames then brings the table into line, using
 * the renamedBack list. It finds rows by the new paths that they still hold, so it has to run
 * before those disk names are changed in some other way. reportUndo tells the user what went
 * wrong.
 */
#include "file_ops/undo_rename.h"

#include <cerrno>
#include <unordered_map>

#include "model/disk_path.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name comes back whole.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

UndoneBatch undoLastRenameBatch(RenameJournal& journal, FileSystem& files, const WorkProgress& progress) {
  UndoneBatch undone;
  JournalContents contents = journal.read();
  undone.problems = std::move(contents.problems);
  if (contents.batches.empty()) return undone;
  undone.found = true;
  undone.batch = std::move(contents.batches.back());
  contents.batches.pop_back();
  const std::vector<JournalRename>& renames = undone.batch.renames;
  ProgressSteps steps(progress, static_cast<int>(renames.size()));
  // Backwards, because a rename may have used a name that an earlier one freed. After b to c and
  // then a to b, b must first go back to a; starting with c to b would be refused, as b is still
  // taken.
  for (auto rename = renames.rbegin(); rename != renames.rend(); ++rename) {
    steps.advance();
    if (!files.exists(rename->newPath)) {
      undone.failed.push_back({rename->newPath, utf8ToCp1251("файла с этим именем больше нет; прежнее имя ") +
                                                    fileNameToCp1251(rename->oldPath) +
                                                    utf8ToCp1251(" не возвращено")});
      continue;
    }
    try {
      files.renameNoReplace(rename->newPath, rename->oldPath);
      undone.renamedBack.push_back(*rename);
    } catch (const Failure& failure) {
      undone.failed.push_back({rename->newPath, failureReason(rename->newPath, failure.path(), failure.text())});
    }
  }
  // The shortened list also leaves out the renames that failed, so once it is written a later undo
  // does not try them again. A failed write is added to the problems and does not lose the result
  // of the renames.
  if (contents.writable) {
    try {
      journal.write(contents.batches);
    } catch (const Failure& failure) {
      undone.problems.push_back(utf8ToCp1251("Не удалось записать журнал переименований: ") + failure.text());
    }
  }
  steps.finish();
  return undone;
}

int takeUndoneRenames(SongTable& table, TableState& state, FileSystem& files,
                      const std::vector<JournalRename>& renamedBack) {
  if (renamedBack.empty()) return 0;
  std::unordered_map<std::string, int> rowOfFile;
  // The map is filled before any row changes, so that chained names find the right rows: an old
  // name given back to one row may be the new name of another. When several rows share a path,
  // emplace keeps the first.
  for (int row = 1; row <= table.rowCount(); ++row) rowOfFile.emplace(diskPathOf(table, row, files), row);
  int taken = 0;
  const SongTable::ChangeBatch batch(table);
  for (const JournalRename& rename : renamedBack) {
    const auto found = rowOfFile.find(rename.newPath);
    // A file that no row holds has its old name back on disk, but is not counted here.
    if (found == rowOfFile.end()) continue;
    const std::string nativeName = nameOf(rename.oldPath);
    const std::string name = fileNameToCp1251(nativeName);
    table.setDiskName(found->second, name, nativeName);
    // Disk name and name cell are set to the same text, so rowFile sees no edited name in the row.
    table.setCell(kFileNameColumn, found->second, name);
    ++taken;
  }
  if (taken > 0) state.modified = true;
  return taken;
}

void reportUndo(MessageSink& messages, const UndoneBatch& undone) {
  for (const std::string& problem : undone.problems) messages.message(problem);
  if (!undone.found) {
    messages.message(utf8ToCp1251("Нет переименований, которые можно отменить."));
    return;
  }
  if (!undone.failed.empty()) messages.failedFiles(undoFailuresHeading(undone.failed.size()), undone.failed);
}

std::string undoFailuresHeading(std::size_t count) {
  return utf8ToCp1251("Не удалось вернуть прежнее имя ") + std::to_string(count) + utf8ToCp1251(" файла(ов):");
}

std::string undoneRenamesLabel(int count) {
  return utf8ToCp1251("Отмена переименования: возвращено прежнее имя ") + std::to_string(count) +
         utf8ToCp1251(" файла(ов)");
}

}  // namespace melvorin
