/*
 * Carries a rename plan through to the disk, the journal and the table. runRenamePlan writes the
 * plan's name cells, lets renameOnDisk do the file work inside runBatchWork, and then passes the
 * collected results to takeRenames. The disk step only gathers successes, failures and journal
 * problems; the table and the messages are touched once it is over.
 */
#include "file_ops/rename_batch.h"

#include "file_ops/rename_journal.h"
#include "file_ops/row_file.h"
#include "model/disk_path.h"

namespace melvorin {

namespace {

// The disk part of a plan, on the batch's thread: reads the table, changes only files and the journal.
RenamesOnDisk renameOnDisk(const RenameContext& context, const RenamePlan& plan, std::vector<std::string>& problems,
                           const WorkProgress& progress) {
  const SongTable& table = context.table;
  RenamesOnDisk done;
  std::vector<JournalRename> journaled;
  ProgressSteps steps(progress, static_cast<int>(plan.renames.size()));
  for (const PlannedRename& planned : plan.renames) {
    steps.advance();
    const std::string from = diskPathOf(table, planned.row, context.files);
    switch (planned.outcome) {
      case RenameOutcome::Renamed:
        if (auto why = renameRowFileOnDisk(table, context.files, planned.row, planned.newName)) {
          done.failed.push_back({from, std::move(*why)});
          // Skips the push after the switch, so a refused rename reaches neither the journal nor
          // the table.
          continue;
        }
        // Built from the table's old disk name, which stays in place until takeRenames runs.
        journaled.push_back({from, folderOfPath(from) + nativeNameFor(table, planned.row, from, planned.newName)});
        break;
      // Nothing moved on disk, so there is nothing to undo, yet the row still counts as renamed
      // below.
      case RenameOutcome::Unchanged:
        break;
      case RenameOutcome::NameTaken:
      case RenameOutcome::NameNotAllowed:
        done.failed.push_back({from, planned.reason});
        continue;
    }
    done.renamed.push_back({planned.row, planned.newName});
  }
  // One append for the whole plan makes it one batch in the journal; a plan that moved no file
  // leaves no record.
  if (context.journal && !journaled.empty()) problems = context.journal->append(plan.kind, std::move(journaled));
  steps.finish();
  return done;
}

}  // namespace

int runRenamePlan(const RenameContext& context, const RenamePlan& plan) {
  SongTable& table = context.table;
  TableState& state = context.state;
  if (!plan.nameCells.empty()) {
    const SongTable::ChangeBatch batch(table);
    for (const NameCellText& cell : plan.nameCells) table.setCell(kFileNameColumn, cell.row, cell.text);
    state.modified = true;
  }
  RenamesOnDisk done;
  std::vector<std::string> journalProblems;
  // The work fills `done` and `journalProblems` by reference, so it must have finished before the
  // lines below read them.
  runBatchWork(context.runBatch,
               [&](const WorkProgress& progress) { done = renameOnDisk(context, plan, journalProblems, progress); });
  for (const std::string& problem : journalProblems) context.messages.message(problem);
  const int renamed = takeRenames(context, done, plan.writeNameCells);
  // A plain pass leaves the report fields of the state as they were.
  if (plan.kind != RenameKind::Pass) {
    state.renameReport = true;
    state.renamedCount = renamed;
  }
  if (plan.kind == RenameKind::Complex) state.keepRowsRequest = true;
  return renamed;
}

int takeRenames(const RenameContext& context, const RenamesOnDisk& done, bool writeNameCells) {
  SongTable& table = context.table;
  {
    // The inner scope ends the change batch before any failure is told.
    const SongTable::ChangeBatch batch(table);
    for (const auto& [row, newName] : done.renamed) {
      table.setDiskName(row, newName);
      if (writeNameCells) table.setCell(kFileNameColumn, row, newName);
    }
  }
  if (!done.renamed.empty()) context.state.modified = true;
  if (context.reportFailures && !done.failed.empty())
    context.messages.failedFiles(renameFailuresHeading(done.failed.size()), done.failed);
  return static_cast<int>(done.renamed.size());
}

}  // namespace melvorin
