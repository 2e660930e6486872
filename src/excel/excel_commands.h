#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "excel/export_plan.h"
#include "excel/import_table.h"
#include "model/column_widths.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/clock.h"
#include "platform/desktop_launcher.h"
#include "platform/file_system.h"

namespace melvorin {

// File dialog filter of the import (Qt's form, UTF-8).
inline constexpr const char* kExcelFilesFilter = "Файлы Excel (*.xls *.xlsx)";

// The export shown: the workbook is written to a new temporary file, which the desktop's spreadsheet
// application opens. Nothing at all for a table without rows. Throws Failure when the file cannot be
// written or no application opens it; the temporary file is then removed.
void exportToSpreadsheet(const ExportInputs& inputs, DesktopLauncher& launcher, FileSystem& files);

// The export's stamp of the clock's now by the kind of "Что будет добавлено", with the Russian month
// abbreviations of the text view ("19.дек.2026"), whatever the locale: both front ends write it so.
std::string exportStampOfNow(int kind, const Clock& clock);

// What the import works on.
struct ImportContext {
  SongTable& table;
  TableState& state;
  const CellTextForms& forms;
  // The widths of the grid; in the widest-text mode the imported texts lay the columns out at once.
  const WidthInputs& widths;
};

struct ImportOutcome {
  int rows = 0;
  // The columns' layout when the width mode lays them out by the imported texts.
  std::optional<ColumnLayout> layout;
};

// Replaces the table by the first sheet of the workbook: rows renumbered, no marks, the headers of
// columns 1 to 9 the sheet's first row until the next refresh. A workbook with rows shows the table
// at once (state.tableShown). A workbook that cannot be read throws Failure before the table is touched.
ImportOutcome importWorkbook(const ImportContext& context, const std::string& nativePath);

// The decimal separator of imported numbers from the locale's (UTF-8): "." unless it is one other ASCII
// character, since a table cell is Windows-1251 and the list file has no other.
char importDecimalSeparator(std::string_view localeDecimalPoint);

// The export's message when the desktop has no application for the workbook (Windows-1251).
std::string noSpreadsheetApplicationMessage();

}  // namespace melvorin
