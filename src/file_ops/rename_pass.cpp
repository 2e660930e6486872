#include "file_ops/rename_pass.h"

#include "platform/cp1251.h"

namespace melvorin {

int runRenamePass(const RenameContext& context) {
  const SongTable& table = context.table;
  RenamesOnDisk done;
  runBatchWork(context.runBatch, [&](const WorkProgress& progress) {
    ProgressSteps steps(progress, table.rowCount());
    for (int row = 1; row <= table.rowCount(); ++row) {
      steps.advance();
      const std::string newName(table.cell(kFileNameColumn, row));
      if (newName == table.diskName(row)) continue;
      if (!context.files.exists(diskPathOf(table, row, context.files))) continue;
      if (auto why = renameRowFileOnDisk(table, context.files, row, newName)) {
        done.failed.push_back({diskPathOf(table, row, context.files), std::move(*why)});
      } else {
        done.renamed.push_back({row, newName});
      }
    }
    steps.finish();
  });
  return takeRenames(context, done, false);
}

int takeRenames(const RenameContext& context, const RenamesOnDisk& done, bool writeNameCells) {
  SongTable& table = context.table;
  {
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

std::string renamedFilesLabel(int count) {
  return utf8ToCp1251("Переименовано ") + std::to_string(count) + utf8ToCp1251(" файла(ов)");
}

}  // namespace melvorin
