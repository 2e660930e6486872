// Any file handed to the import as an .xlsx package. An input that starts like a zip archive is the
// file itself; any other input is split at NUL bytes into the XML parts a package holds, which are
// packed into a valid archive first, so that mutations reach the part readers and not only the zip
// checks.
#include <zip.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "workbook_input.h"

namespace {

constexpr std::array<const char*, 5> kParts = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                               "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"};

void writePackage(std::string_view input, const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) __builtin_trap();
  for (const char* part : kParts) {
    const std::size_t end = std::min(input.find('\0'), input.size());
    zip_source_t* source = zip_source_buffer(archive, input.data(), end, 0);
    const zip_int64_t index = zip_file_add(archive, part, source, ZIP_FL_OVERWRITE);
    if (index < 0) __builtin_trap();
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  if (zip_close(archive) != 0) __builtin_trap();
}

// The reader with its default bound of the unpacked size.
melvorin::ImportBlock readXlsx(const std::string& path) { return melvorin::readXlsx(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.starts_with("PK")) {
    melvorin::fuzz::importWorkbook(data, size, readXlsx);
    return 0;
  }
  const std::string& path = melvorin::fuzz::workbookPath();
  writePackage(input, path);
  melvorin::fuzz::importFile(path, readXlsx);
  return 0;
}
