#pragma once

#include <string>

#include "file_ops/rename_batch.h"

namespace melvorin {

// Renames on disk every row whose file-name cell differs from its disk name, to the cell's text in the
// same folder; a file that is gone is skipped, a failure is noted and the pass goes on. The failed files
// are told together at the end. Returns how many files were renamed.
int runRenamePass(const RenameContext& context);

// The pass's plan, decided on the batch's thread.
RenamePlan planRenamePassInBatch(const RenameContext& context);

// "Переименовано N файла(ов)", the information label after a pass.
std::string renamedFilesLabel(int count);

}  // namespace melvorin
