#pragma once

#include <string>

#include "excel/import_block.h"

namespace melvorin {

// Reads the used area of the first worksheet of an .xlsx (by its zip signature) or .xls workbook.
// Throws Failure with a message for the user when the file cannot be read or is not a workbook.
ImportBlock readWorkbook(const std::string& nativePath);

ImportBlock readXlsx(const std::string& nativePath);
ImportBlock readXls(const std::string& nativePath);

// The message for a file that is not a workbook this program can read (Windows-1251).
std::string notAWorkbookMessage(const std::string& nativePath);

}  // namespace melvorin
