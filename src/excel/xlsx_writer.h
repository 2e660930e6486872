#pragma once

#include "platform/file_system.h"

namespace melvorin {

class Worksheet;

// The sheet as an .xlsx workbook of one worksheet, handed to `out` front to back. The sheet's
// dimension is the area that holds texts, formats or lines; every column carries the format of all
// columns and its width.
void writeXlsx(const Worksheet& sheet, const PieceWriter& out);

}  // namespace melvorin
