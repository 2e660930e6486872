// Any file handed to the import as an .xls workbook.
#include "workbook_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  melvorin::fuzz::importWorkbook(data, size, melvorin::readXls);
  return 0;
}
