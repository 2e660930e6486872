#pragma once

#include <string>

#include "excel/export_plan.h"

namespace melvorin {

// The export carried out: the plan on the workbook engine, the sheet written as .xlsx at `nativePath`.
// False, and nothing written, for a table without rows. Throws Failure when the file cannot be written.
bool exportXlsx(const ExportInputs& inputs, const std::string& nativePath);

// A new, empty file for an export to be shown, in the program's temporary folder.
std::string createTemporaryWorkbook();

}  // namespace melvorin
