#include "excel/excel_export.h"

#include "excel/worksheet.h"
#include "excel/xlsx_writer.h"
#include "platform/private_temporary_folder.h"

namespace melvorin {

bool exportXlsx(const ExportInputs& inputs, const std::string& nativePath) {
  const ExportPlan plan = planExport(inputs);
  if (plan.calls.empty()) return false;
  Worksheet sheet;
  sheet.applyAll(plan);
  writeXlsx(sheet, nativePath);
  return true;
}

std::string createTemporaryWorkbook() { return PrivateTemporaryFolder::ofThisRun().createFile("table", ".xlsx"); }

}  // namespace melvorin
