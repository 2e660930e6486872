#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"

// Any file given as a workbook: read without fault, or refused with a Failure. The readers take paths,
// so each input goes to one temporary file first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    std::string name = "/tmp/melvorin-fuzz-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) std::abort();
    ::close(fd);
    return name;
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const melvorin::NumericDateTimeTexts texts;
  try {
    melvorin::importTable(melvorin::readWorkbook(path), melvorin::CellTextForms{texts});
  } catch (const melvorin::Failure&) {
  }
  return 0;
}
