#pragma once

#include <cstdint>
#include <string>

#include "excel/import_block.h"

namespace melvorin {

// Reads the used area of the first worksheet of an .xlsx (by its zip signature) or .xls workbook.
// Throws Failure with a message for the user when the file cannot be read or is not a workbook.
ImportBlock readWorkbook(const std::string& nativePath);

// The uncompressed bytes of all the parts an .xlsx import reads, together: no workbook of a table's
// size comes near it, and a zip bomb stops there, whichever parts it fills.
inline constexpr std::uint64_t kMaxWorkbookBytes = std::uint64_t{256} << 20;
ImportBlock readXlsx(const std::string& nativePath, std::uint64_t maxUncompressedBytes = kMaxWorkbookBytes);

// Builds under the address sanitizer, which reserves terabytes of address space for itself, cannot
// bound the reading process's address space (GCC and Clang tell of the sanitizer differently).
#if defined(__SANITIZE_ADDRESS__)
#define MELVORIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MELVORIN_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef MELVORIN_ADDRESS_SANITIZER
#define MELVORIN_ADDRESS_SANITIZER 0
#endif

// What the process that reads an .xls workbook may cost: past either bound it is stopped and the
// workbook counts as damaged, so that a runaway or a hang of the library costs only the import.
struct XlsReaderLimits {
  // Beyond the address space of the program, which the reading process starts with.
  std::uint64_t addressSpaceBytes = std::uint64_t{2} << 30;
  int seconds = 60;
};
ImportBlock readXls(const std::string& nativePath, const XlsReaderLimits& limits = {});

// The message for a file that is not a workbook this program can read (Windows-1251).
std::string notAWorkbookMessage(const std::string& nativePath);

}  // namespace melvorin
