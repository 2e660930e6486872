#pragma once

#include <optional>
#include <string_view>

#include "excel/import_block.h"

namespace melvorin {

// The first worksheet of an .xls workbook (BIFF8, as every spreadsheet writes it, or BIFF5) from the
// bytes of its compound file: texts, numbers, dates in either date system, truth values, error values
// as their text, and the values that formulas last gave. Nothing when it is no such workbook.
std::optional<ImportBlock> readBiffWorkbook(std::string_view file);

}  // namespace melvorin
