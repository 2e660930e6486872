/*
 * Builds a worksheet in memory from the export plan and writes it out as a workbook. The row limit
 * is checked first, and the file is touched only after the whole plan has been applied.
 */
#include "excel/excel_export.h"

#include "excel/worksheet.h"
#include "excel/xlsx_writer.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/private_temporary_folder.h"

namespace melvorin {

std::string tooManyRowsMessage(int rows, int limit) {
  return utf8ToCp1251("В таблице ") + std::to_string(rows) +
         utf8ToCp1251(" строк, а на лист Excel с этими настройками помещается не более ") + std::to_string(limit) +
         utf8ToCp1251(": экспорт не выполнен.");
}

bool exportXlsx(const ExportInputs& inputs, const std::string& nativePath, FileSystem& files) {
  const int limit = exportRowLimit(inputs.settings);
  if (inputs.table.rowCount() > limit) throw Failure::conversion(tooManyRowsMessage(inputs.table.rowCount(), limit));
  Worksheet sheet;
  // Each call goes straight onto the sheet as it is planned, so the plan's own list of calls stays
  // empty.
  const ExportPlan plan =
      planExport(inputs, [&sheet](const ExportPlan& whole, const ExcelCall& call) { sheet.apply(call, whole); });
  // No block means that the plan made no calls, so an existing file stays as it was.
  if (plan.blockRows == 0) return false;
  files.replaceFile(nativePath, [&sheet](const PieceWriter& out) { writeXlsx(sheet, out); });
  return true;
}

std::string createTemporaryWorkbook() { return PrivateTemporaryFolder::ofThisRun().createFile("table", ".xlsx"); }

}  // namespace melvorin
