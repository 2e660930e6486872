#include "excel/import_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "excel/export_plan.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"

namespace melvorin {

ImportBlock::Row& ImportBlock::addRow(int row) {
  if (!rows_.empty() && rows_.rbegin()->first == row) return rows_.rbegin()->second;
  if (rows_.empty() || rows_.rbegin()->first < row) return rows_.emplace_hint(rows_.end(), row, Row{})->second;
  // Out of order: only a damaged or hand-made file. A tree keeps even a sheet of a million rows in
  // descending order quick to read.
  return rows_[row];
}

void ImportBlock::extendTo(int lastRow, int lastColumn) {
  lastRow_ = std::max(lastRow_, lastRow);
  lastColumn_ = std::max(lastColumn_, lastColumn);
}

const ImportBlock::Row* ImportBlock::findRow(int row) const {
  const auto found = rows_.find(row);
  return found == rows_.end() ? nullptr : &found->second;
}

const CellValue& ImportBlock::at(int row, int column) const {
  static const CellValue empty;
  const Row* cells = column < 1 || column > kColumns ? nullptr : findRow(row);
  return cells ? (*cells)[static_cast<std::size_t>(column - 1)] : empty;
}

std::time_t serialDayToLocalTime(double serial) {
  const double days = std::floor(serial);
  const auto seconds = static_cast<long long>(std::llround((serial - days) * 86400.0));
  std::tm parts{};
  // 1899-12-30 plus the days; mktime normalises the day of the month.
  parts.tm_year = -1;
  parts.tm_mon = 11;
  parts.tm_mday = 30 + static_cast<int>(days);
  parts.tm_sec = static_cast<int>(seconds);
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

std::string cellText(const CellValue& value, const CellTextForms& forms) {
  switch (value.kind) {
    case CellValue::Kind::Empty:
      return {};
    case CellValue::Kind::Text:
      return value.text;
    case CellValue::Kind::Boolean:
      return value.number != 0 ? forms.trueText : forms.falseText;
    case CellValue::Kind::Date: {
      if (!std::isfinite(value.number) || value.number < -657434 || value.number > 2958466) return {};
      const std::time_t time = serialDayToLocalTime(value.number);
      const double fraction = value.number - std::floor(value.number);
      const bool midnight = std::llround(fraction * 86400.0) % 86400 == 0;
      // A time of day alone (day 0, 30 December 1899) has no date to show.
      if (std::floor(value.number) == 0 && !midnight) return forms.dateTime.time(time);
      std::string text = forms.dateTime.date(time);
      if (!midnight) text += " " + forms.dateTime.time(time);
      return text;
    }
    case CellValue::Kind::Number: {
      const double number = value.number;
      if (!std::isfinite(number)) return {};
      char digits[64];
      std::to_chars_result written{};
      if (number == std::trunc(number) && std::fabs(number) < 1e15)
        written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(number));
      else
        written = std::to_chars(digits, digits + sizeof digits, number);
      std::string text(digits, written.ptr);
      for (char& c : text)
        if (c == '.') c = forms.decimalSeparator;
      return text;
    }
  }
  return {};
}

std::string importedRowsText(int rows) {
  return utf8ToCp1251("Импортировано в таблицу ") + std::to_string(rows) + utf8ToCp1251(" запись(и)");
}

namespace {

bool isWholeRowEmpty(const ImportBlock& block, int row) {
  for (int column = 1; column <= ImportBlock::kColumns; ++column)
    if (block.at(row, column).kind != CellValue::Kind::Empty) return false;
  return true;
}

bool holdsText(const CellValue& value) { return value.kind == CellValue::Kind::Text && !value.text.empty(); }

bool isHeading(const CellValue& value) {
  return value.kind == CellValue::Kind::Text && value.text == additionalInformationHeading();
}

// The rows of the export's additional information at the end of the block: an empty row, the heading in
// column 2 and the row of the stamp and the texts (which is not in the used area when all of them are
// empty); without the stamp no heading, but two empty rows and then texts from column 2 on.
int additionalInformationRows(const ImportBlock& block) {
  const int last = block.rowCount();
  if (last >= 4 && isHeading(block.at(last - 1, 2))) return 3;
  if (last >= 3 && isHeading(block.at(last, 2))) return 2;
  if (last < 4 || !isWholeRowEmpty(block, last - 1) || !isWholeRowEmpty(block, last - 2)) return 0;
  if (block.at(last, 1).kind != CellValue::Kind::Empty) return 0;
  for (int column = 2; column <= ImportBlock::kColumns; ++column)
    if (holdsText(block.at(last, column))) return 3;
  return 0;
}

}  // namespace

ImportedTable importTable(const ImportBlock& block, const CellTextForms& forms) {
  ImportedTable result;
  const int rows = std::max(1, block.rowCount() - additionalInformationRows(block));
  const std::string corner = cellText(block.at(1, 1), forms);
  const int offset = corner == utf8ToCp1251("№") || corner == "#" ? 0 : 1;
  // A text cell is taken as it stands; only the other kinds are made into texts.
  auto rowCells = [&](int row, bool withNumber) {
    std::array<std::string, kColumnCount> formed;
    std::array<std::string_view, kColumnCount> texts;
    const ImportBlock::Row* cells = block.findRow(row);
    for (int column = 1; cells && column <= block.columnCount(); ++column) {
      const auto tableColumn = static_cast<std::size_t>(column - 1 + offset);
      if (tableColumn >= kColumnCount || (tableColumn == kNumberColumn && !withNumber)) continue;
      const CellValue& value = (*cells)[static_cast<std::size_t>(column - 1)];
      if (value.kind == CellValue::Kind::Text) {
        texts[tableColumn] = value.text;
      } else {
        formed[tableColumn] = cellText(value, forms);
        texts[tableColumn] = formed[tableColumn];
      }
    }
    return RowCells(texts);
  };
  result.headers = rowCells(1, true);
  result.rows.reserve(static_cast<std::size_t>(rows > 1 ? rows - 1 : 0));
  for (int row = 2; row <= rows; ++row) result.rows.push_back({rowCells(row, false), {}});
  return result;
}

}  // namespace melvorin
