/*
 * Runs the two user commands, showing an export and importing a workbook, on top of the modules
 * that do the work. The export creates a temporary file, fills it and only then passes its path to
 * the launcher. The import reads and converts the whole workbook first, then replaces the table,
 * then sets the state and, in one width mode, computes a layout from the new texts.
 */
#include "excel/excel_commands.h"

#include <unistd.h>

#include <ctime>

#include "excel/excel_export.h"
#include "excel/workbook_reader.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"

namespace melvorin {

void exportToSpreadsheet(const ExportInputs& inputs, DesktopLauncher& launcher, FileSystem& files) {
  // planExport() makes the same test; made here too, it keeps an empty table from leaving a
  // temporary file behind.
  if (inputs.table.rowCount() == 0 || inputs.table.cell(kNumberColumn, 1).empty()) return;
  const std::string path = createTemporaryWorkbook();
  // Nobody but the spreadsheet application would ever look at the file: it goes when that cannot start.
  try {
    exportXlsx(inputs, path, files);
    if (launcher.open(path) != LaunchResult::Started) throw Failure::conversion(noSpreadsheetApplicationMessage());
  } catch (...) {
    ::unlink(path.c_str());
    // The caller gets the original failure, whether writing or launching raised it.
    throw;
  }
}

std::string exportStampOfNow(int kind, const Clock& clock) {
  const std::time_t now = clock.now();
  std::tm parts{};
  localtime_r(&now, &parts);
  return exportStamp(kind, parts, russianShortMonthNames()[static_cast<std::size_t>(parts.tm_mon)]);
}

ImportOutcome importWorkbook(const ImportContext& context, const std::string& nativePath) {
  ImportedTable imported = importTable(readWorkbook(nativePath), context.forms);
  SongTable& table = context.table;
  {
    // The batch spans the new rows and headers and ends with this block, before the state is
    // changed and the columns are measured.
    const SongTable::ChangeBatch batch(table);
    table.fill(std::move(imported.rows), FillMarks::None);
    // The heading of the number column is fixed; the loop below starts at 1 and takes the others
    // from the sheet.
    table.setCell(kNumberColumn, 0, utf8ToCp1251("№"));
    for (int column = 1; column < kColumnCount; ++column)
      table.setCell(column, 0, imported.headers[static_cast<std::size_t>(column)]);
  }
  TableState& state = context.state;
  state.modified = true;
  state.openedFromListFile = false;
  state.updateReport.clear();
  ImportOutcome outcome{table.rowCount(), std::nullopt};
  // Shown at once, with the sheet's own headers: the next refresh puts the standard ones back.
  if (outcome.rows > 0) state.tableShown = true;
  const WidthInputs& widths = context.widths;
  if (widths.mode == ColumnWidthMode::WidestText)
    outcome.layout =
        layoutColumns(table, widths.mode, widths.stored, widths.current, widths.measure, widths.gridLineWidth);
  return outcome;
}

char importDecimalSeparator(std::string_view localeDecimalPoint) {
  // "," is kept. An empty text, or a separator of several bytes such as the two of U+066B, falls
  // through to the point.
  if (localeDecimalPoint.size() == 1 && static_cast<unsigned char>(localeDecimalPoint[0]) < 128)
    return localeDecimalPoint[0];
  return '.';
}

std::string noSpreadsheetApplicationMessage() {
  return utf8ToCp1251("Не найдена программа для просмотра таблиц Excel (.xlsx): экспорт не выполнен.");
}

}  // namespace melvorin
