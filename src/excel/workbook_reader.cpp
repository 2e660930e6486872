#include "excel/workbook_reader.h"

#include "platform/cp1251.h"
#include "platform/file_system.h"

namespace melvorin {

std::string notAWorkbookMessage(const std::string& nativePath) {
  return utf8ToCp1251("Файл не является книгой Excel или повреждён:\n\r") + fileNameToCp1251(nativePath);
}

// An .xlsx is a zip archive; everything else is tried as an .xls.
ImportBlock readWorkbook(const std::string& nativePath) {
  FileSystem& files = systemFileSystem();
  // A FIFO or a device would hold the import up before the first byte: only a regular file is read.
  if (files.exists(nativePath) && !files.isFile(nativePath)) throw Failure::conversion(notAWorkbookMessage(nativePath));
  const FileBytes head = files.readFile(nativePath, 4);
  if (head.view() == std::string_view("PK\x03\x04", 4)) return readXlsx(nativePath);
  return readXls(nativePath);
}

}  // namespace melvorin
