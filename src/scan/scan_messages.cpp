/*
 * Builds the Russian texts that a scan reports: the literals are UTF-8 and each function converts
 * its text to Windows-1251 on return, so callers get single-byte text.
 */
#include "scan/scan_messages.h"

#include "platform/cp1251.h"

namespace melvorin {

std::string processedFilesStatus(int rowCount) {
  return utf8ToCp1251("Обработано и помещено в таблицу " + std::to_string(rowCount) + " файла(ов)");
}

std::string tooManyFoldersMessage() {
  return utf8ToCp1251(
      "Ошибка!\n\rВ выбранной папке находится очень много файлов или очень большая глубина вложенных папок (в том "
      "числе пустых). Выберите одну из вложенных папок и повторите попытку! За более подробной информацией "
      "обращайтесь к Помощи….");
}

std::string scanReadFailureLabel() { return utf8ToCp1251("Ошибка!!!!"); }

}  // namespace melvorin
