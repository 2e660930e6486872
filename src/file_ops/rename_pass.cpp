#include "file_ops/rename_pass.h"

#include "file_ops/rename_row_file.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

std::string renameFailedMessage(const SongTable& table, int row) {
  return renameFailureStart(table, row) + utf8ToCp1251(". Недопустимое имя файла или файл занят другим приложением.");
}

}  // namespace

int runRenamePass(const RenameContext& context) {
  SongTable& table = context.table;
  int renamed = 0;
  for (int row = 1; row <= table.rowCount(); ++row) {
    if (table.cell(kFileNameColumn, row) == table.diskName(row)) continue;
    if (!context.files.exists(diskPathOf(table, row, context.files))) continue;
    if (renameRowFile(table, context.files, row, std::string(table.cell(kFileNameColumn, row)))) {
      ++renamed;
    } else if (context.reportFailures) {
      context.messages.message(renameFailedMessage(table, row));
    }
  }
  if (renamed > 0) context.state.modified = true;
  return renamed;
}

std::string renamedFilesLabel(int count) {
  return utf8ToCp1251("Переименовано ") + std::to_string(count) + utf8ToCp1251(" файла(ов)");
}

}  // namespace melvorin
