/*
 * Carries the table out to a temporary workbook that the desktop opens, and a workbook's sheet
 * back into the table. A failed export removes its file; an import reads the whole workbook before
 * it changes anything.
 */
#include "app/excel_commands.h"

#include <unistd.h>

#include "excel/excel_export.h"
#include "excel/workbook_reader.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

void exportToSpreadsheet(const ExportInputs& inputs, DesktopLauncher& launcher) {
  // An empty number cell in row 1 also ends the export, whatever the row count.
  if (inputs.table.rowCount() == 0 || inputs.table.cell(kNumberColumn, 1).empty()) return;
  const std::string path = createTemporaryWorkbook();
  // Nobody but the spreadsheet application would ever look at the file: it goes when that cannot start.
  try {
    exportXlsx(inputs, path);
    // Thrown inside the try block, so that a failed launch removes the file just as a failed write
    // does.
    if (launcher.open(path) != LaunchResult::Started) throw Failure::conversion(noSpreadsheetApplicationMessage());
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
}

int importWorkbook(SongTable& table, TableState& state, const std::string& nativePath, const CellTextForms& forms) {
  ImportedTable imported = importTable(readWorkbook(nativePath), forms);
  const SongTable::ChangeBatch batch(table);
  table.fill(std::move(imported.rows), FillMarks::None);
  table.setCell(kNumberColumn, 0, utf8ToCp1251("№"));
  // Starts at 1: column 0 has its fixed sign, and the sheet's own first header is not used.
  for (int column = 1; column < kColumnCount; ++column)
    table.setCell(column, 0, imported.headers[static_cast<std::size_t>(column)]);
  state.modified = true;
  state.openedFromListFile = false;
  state.updateReport.clear();
  return table.rowCount();
}

std::string noSpreadsheetApplicationMessage() {
  return utf8ToCp1251("Не найдена программа для просмотра таблиц Excel (.xlsx): экспорт не выполнен.");
}

}  // namespace melvorin
