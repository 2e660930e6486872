/*
 * Copies the files of table rows one by one, gathering failures in a report so that one bad file
 * does not stop the rest. The folder is trimmed, made if missing, and then used as the prefix of
 * each target path.
 */
#include "file_ops/copy_row_files.h"

#include "file_ops/row_file.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"

namespace melvorin {

std::string_view trimmedFolderText(std::string_view text) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // trimmed as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

CopyReport copyRowFiles(const SongTable& table, const std::vector<int>& rows, const std::string& destination,
                        FileSystem& files, const WorkProgress& progress) {
  const std::string folder(trimmedFolderText(destination));
  // Both "/music" and "/music/" give the prefix "/music/".
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  CopyReport report;
  ProgressSteps steps(progress, static_cast<int>(rows.size()));
  // This stands outside the try below, so a failure here ends the whole call; without rows no
  // folder is made.
  if (!rows.empty() && !files.isFolder(folder)) files.createFolder(folder);
  for (const int row : rows) {
    steps.advance();
    const RowFile file = rowFile(table, row, files);
    if (file.name.empty()) {
      report.failed.push_back({file.path, utf8ToCp1251("Недопустимое имя файла: \"") +
                                              std::string(table.cell(kFileNameColumn, row)) + "\""});
      continue;
    }
    try {
      files.copyNoReplace(file.path, prefix + file.name);
      ++report.copied;
    } catch (const Failure& failure) {
      report.failed.push_back({file.path, failureReason(file.path, failure.path(), failure.text())});
    }
  }
  steps.finish();
  return report;
}

}  // namespace melvorin
