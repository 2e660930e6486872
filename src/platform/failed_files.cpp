/*
 * Words failures as Windows-1251 text, converting native paths on the way, while reasons go in as
 * they stand.
 */
#include "platform/failed_files.h"

#include "platform/cp1251.h"

namespace melvorin {

std::string failureReason(const std::string& ownPath, const std::string& failurePath, std::string_view systemText) {
  if (failurePath.empty() || failurePath == ownPath) return std::string(systemText);
  return fileNameToCp1251(failurePath) + ": " + std::string(systemText);
}

std::string failedFilesText(std::string_view heading, const FailedFiles& files) {
  std::string text(heading);
  // The break comes before each file, so an empty list gives the heading alone.
  for (const FailedFile& file : files) text += "\n\r" + fileNameToCp1251(file.path) + ": " + file.reason;
  return text;
}

}  // namespace melvorin
