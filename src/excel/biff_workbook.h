#pragma once

#include <optional>
#include <string_view>

#include "excel/import_block.h"

namespace melvorin {

// The first worksheet of an .xls workbook (BIFF8, the form of Excel 97 and later, as every spreadsheet
// writes it) from the bytes of its compound file: texts, numbers, dates in either date system, truth values, error
// values as their text, and the values that formulas last gave. Nothing when it is no such workbook.
std::optional<ImportBlock> readBiffWorkbook(std::string_view file);

}  // namespace melvorin
