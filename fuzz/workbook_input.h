#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"

namespace melvorin::fuzz {

// The workbook readers open a path, so every input is written to a file of this process first.
inline const std::string& workbookPath() {
  static const std::string path = "/tmp/melvorin_fuzz_workbook_" + std::to_string(getpid());
  return path;
}

// Reads the input as a workbook and imports it into a table, as the import command does; a damaged
// workbook is a Failure for the user, anything else is a finding.
inline void importFile(const std::string& path, ImportBlock (*read)(const std::string&)) {
  const NumericDateTimeTexts dateTime;
  try {
    importTable(read(path), CellTextForms{dateTime});
  } catch (const Failure&) {
  }
}

inline void importWorkbook(const std::uint8_t* data, std::size_t size, ImportBlock (*read)(const std::string&)) {
  const std::string& path = workbookPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) __builtin_trap();
  if (std::fwrite(data, 1, size, file) != size) __builtin_trap();
  std::fclose(file);
  importFile(path, read);
}

}  // namespace melvorin::fuzz
