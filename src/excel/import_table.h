#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "excel/import_block.h"
#include "model/song_table.h"

namespace melvorin {

class DateTimeTexts;

// How a cell value becomes the text of a table cell: integers without a fraction, other numbers with
// the locale's decimal separator, dates in the short date form and, unless at midnight, the long time;
// a time of day alone in the long time form.
struct CellTextForms {
  const DateTimeTexts& dateTime;
  char decimalSeparator = '.';
  // Windows-1251 texts of a truth value.
  std::string trueText = "TRUE";
  std::string falseText = "FALSE";
};

std::string cellText(const CellValue& value, const CellTextForms& forms);

struct ImportedTable {
  // The block's first row, for the headers of columns 1 to 9 until the next refresh.
  RowCells headers;
  std::vector<SongRow> rows;
};

// The table a block gives: the block's first column lands in the number column when A1 is "№" or
// "#", else in "Имя файла"; the additional information that the export writes under the table is not
// taken; numbers and marks are not kept. Columns beyond the table's tenth are dropped.
ImportedTable importTable(const ImportBlock& block, const CellTextForms& forms);

// "Импортировано в таблицу N запись(и)" (Windows-1251).
std::string importedRowsText(int rows);

// The spreadsheet's serial day number (days from 30 December 1899, the fraction the time of day) as a
// local time.
std::time_t serialDayToLocalTime(double serial);

}  // namespace melvorin
