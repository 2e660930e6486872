// Any file handed to the import as an .xls workbook. The decoder is fuzzed in this process, apart from
// the child process that the import reads it in, so that what it does wrong shows here.
#include <string_view>

#include "excel/biff_workbook.h"
#include "excel/import_table.h"
#include "platform/date_time_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<melvorin::ImportBlock> block =
      melvorin::readBiffWorkbook(std::string_view(reinterpret_cast<const char*>(data), size));
  if (block) {
    const melvorin::NumericDateTimeTexts dateTime;
    melvorin::importTable(*block, melvorin::CellTextForms{dateTime});
  }
  return 0;
}
