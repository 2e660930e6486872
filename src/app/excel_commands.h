#pragma once

#include <string>

#include "excel/export_plan.h"
#include "excel/import_table.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/desktop_launcher.h"

namespace melvorin {

// File dialog filter of the import (Qt's form, UTF-8).
inline constexpr const char* kExcelFilesFilter = "Файлы Excel (*.xls *.xlsx)";

// The export shown: the workbook is written to a new temporary file, which the desktop's spreadsheet
// application opens. Nothing at all for a table without rows. Throws Failure when the file cannot be
// written or no application opens it; the temporary file is then removed.
void exportToSpreadsheet(const ExportInputs& inputs, DesktopLauncher& launcher);

// Replaces the table by the first sheet of the workbook: rows renumbered, no marks, the headers of
// columns 1 to 9 the sheet's first row until the next refresh. A workbook that cannot be read throws
// Failure before the table is touched. Gives the number of data rows.
int importWorkbook(SongTable& table, TableState& state, const std::string& nativePath, const CellTextForms& forms);

// The export's message when the desktop has no application for the workbook (Windows-1251).
std::string noSpreadsheetApplicationMessage();

}  // namespace melvorin
