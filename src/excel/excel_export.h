#pragma once

#include <string>

#include "excel/export_plan.h"
#include "platform/file_system.h"

namespace melvorin {

// The export carried out: the plan on the workbook engine, the sheet written as .xlsx at `nativePath`
// through a temporary file beside it, which replaces the old file only once the workbook is whole.
// False, and nothing written, for a table without rows. Throws Failure when the file cannot be
// written, and before any work for a table of more rows than a sheet holds.
bool exportXlsx(const ExportInputs& inputs, const std::string& nativePath, FileSystem& files);

// The message for a table of `rows` rows when a sheet holds `limit` (Windows-1251).
std::string tooManyRowsMessage(int rows, int limit);

// A new, empty file for an export to be shown, in the program's temporary folder.
std::string createTemporaryWorkbook();

}  // namespace melvorin
