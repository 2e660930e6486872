/*
 * Turns a copy request into a list of rows, copies their files through the batch runner and tells
 * the user which ones failed. The request is checked before the batch starts and failures are told
 * after it ends, so the batch work itself raises no message.
 */
#include "file_ops/copy_to_folder.h"

#include <vector>

#include "file_ops/row_match.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

std::vector<int> chosenRows(const SongTable& table, const CopyRequest& request) {
  // Built once for all rows; a marked selection never consults it, so the word may be empty then.
  const RowWordMatcher matcher(request.word, request.matchCase);
  std::vector<int> rows;
  for (int row = 1; row <= table.rowCount(); ++row) {
    const bool chosen = request.selection == CopyRequest::Selection::Marked ? table.isMarked(row)
                                                                            : matcher.matches(table.rowCells(row));
    if (chosen) rows.push_back(row);
  }
  return rows;
}

}  // namespace

CopyResult copyToFolder(const SongTable& table, FileSystem& files, MessageSink& messages, const CopyRequest& request,
                        const BatchRunner& runBatch) {
  CopyResult result;
  if (request.selection == CopyRequest::Selection::ByWord && request.word.empty()) {
    messages.message(utf8ToCp1251("Введите искомое слово!"));
    result.noWord = true;
    return result;
  }
  result.folder = std::string(trimmedFolderText(request.destination));
  runBatchWork(runBatch, [&](const WorkProgress& progress) {
    // The rows are chosen inside the batch as well, because a word selection has to read the cells
    // of the whole table.
    result.report = copyRowFiles(table, chosenRows(table, request), result.folder, files, progress);
  });
  const FailedFiles& failed = result.report.failed;
  if (!failed.empty())
    messages.failedFiles(
        utf8ToCp1251("Не удалось скопировать ") + std::to_string(failed.size()) + utf8ToCp1251(" файла(ов):"), failed);
  return result;
}

std::string copiedFilesLabel(int count) {
  return utf8ToCp1251("Скопировано ") + std::to_string(count) + utf8ToCp1251(" файла(ов)");
}

}  // namespace melvorin
