// The .xls reader, through freexl: the first worksheet's cells of columns A to J.
#include <freexl.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "excel/workbook_reader.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

// Days from 30 December 1899 to a civil date (proleptic Gregorian).
long long serialDay(int year, int month, int day) {
  auto daysFromCivil = [](long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  };
  return daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
}

// freexl gives dates and times as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
bool dateTextToSerial(const char* text, unsigned char type, double& serial) {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  bool read = false;
  if (type == FREEXL_CELL_DATE) read = std::sscanf(text, "%d-%d-%d", &year, &month, &day) == 3;
  if (type == FREEXL_CELL_DATETIME)
    read = std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) == 6;
  if (type == FREEXL_CELL_TIME) read = std::sscanf(text, "%d:%d:%d", &hour, &minute, &second) == 3;
  if (!read) return false;
  serial = static_cast<double>(serialDay(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

}  // namespace

ImportBlock readXls(const std::string& nativePath) {
  const void* handle = nullptr;
  const int opened = freexl_open(nativePath.c_str(), &handle);
  std::unique_ptr<const void, XlsCloser> owner(handle);
  if (opened == FREEXL_FILE_NOT_FOUND) throw Failure::system(errno != 0 ? errno : ENOENT, nativePath);
  if (opened != FREEXL_OK) throw Failure::conversion(notAWorkbookMessage(nativePath));
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
    throw Failure::conversion(notAWorkbookMessage(nativePath));

  ImportBlock block;
  const unsigned short readColumns = std::min<unsigned short>(columns, ImportBlock::kColumns);
  for (unsigned int row = 0; row < rows; ++row) {
    ImportBlock::Row* cells = nullptr;
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
        throw Failure::conversion(notAWorkbookMessage(nativePath));
      if (cell.type == FREEXL_CELL_NULL) continue;
      if (column >= readColumns) {
        block.extendTo(0, column + 1);
        continue;
      }
      block.extendTo(static_cast<int>(row) + 1, column + 1);
      CellValue value;
      switch (cell.type) {
        case FREEXL_CELL_INT:
          value.kind = CellValue::Kind::Number;
          value.number = cell.value.int_value;
          break;
        case FREEXL_CELL_DOUBLE:
          value.kind = CellValue::Kind::Number;
          value.number = cell.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          value.kind = CellValue::Kind::Text;
          value.text = utf8ToCp1251(cell.value.text_value ? cell.value.text_value : "");
          break;
        default:
          value.kind = CellValue::Kind::Date;
          if (!cell.value.text_value || !dateTextToSerial(cell.value.text_value, cell.type, value.number)) {
            value.kind = CellValue::Kind::Text;
            value.text = cell.value.text_value ? utf8ToCp1251(cell.value.text_value) : std::string();
          }
          break;
      }
      if (!cells) cells = &block.addRow(static_cast<int>(row) + 1);
      (*cells)[column] = std::move(value);
    }
  }
  return block;
}

}  // namespace melvorin
