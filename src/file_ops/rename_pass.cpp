/*
 * Plans and runs the plain rename pass, with the planning and the disk work each run as a batch of
 * its own.
 */
#include "file_ops/rename_pass.h"

#include "platform/cp1251.h"

namespace melvorin {

RenamePlan planRenamePassInBatch(const RenameContext& context) {
  return planInBatch(context.runBatch, [&context](const WorkProgress& progress) {
    // No name cells are given, so the new names come from the table's own cells.
    return planRenamePass(RenameKind::Pass, context.table, context.files, {}, progress);
  });
}

int runRenamePass(const RenameContext& context) { return runRenamePlan(context, planRenamePassInBatch(context)); }

std::string renamedFilesLabel(int count) {
  return utf8ToCp1251("Переименовано ") + std::to_string(count) + utf8ToCp1251(" файла(ов)");
}

}  // namespace melvorin
