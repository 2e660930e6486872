#include "excel/excel_export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "excel/worksheet.h"
#include "excel/xlsx_writer.h"
#include "platform/failure.h"

namespace melvorin {

bool exportXlsx(const ExportInputs& inputs, const std::string& nativePath) {
  const ExportPlan plan = planExport(inputs);
  if (plan.calls.empty()) return false;
  Worksheet sheet;
  sheet.applyAll(plan);
  writeXlsx(sheet, nativePath);
  return true;
}

std::string createTemporaryWorkbook() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/melvorin-XXXXXX.xlsx";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), 5);
  if (fd < 0) throw Failure::system(errno, pattern);
  ::close(fd);
  return name.data();
}

}  // namespace melvorin
