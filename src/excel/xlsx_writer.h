#pragma once

#include <string>

namespace melvorin {

class Worksheet;

// Writes the sheet as an .xlsx workbook of one worksheet at `nativePath` (replaced when it exists).
// Throws Failure when the file cannot be written.
void writeXlsx(const Worksheet& sheet, const std::string& nativePath);

}  // namespace melvorin
