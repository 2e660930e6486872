/*
 * Carries out one duplicate search as a single batch job: the prepared texts become scores, the
 * scores and the level become row numbers, and the files of those rows are copied, while messages
 * wait until the batch is over.
 */
#include "duplicates/duplicate_search.h"

#include "duplicates/different_rows.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"

namespace melvorin {

CopyReport runDuplicateSearch(const DuplicateSearchContext& context, const DuplicateSearchOptions& options) {
  CopyReport report;
  // Like report, this is filled inside the lambda by reference, so the work must have finished by
  // the time runBatchWork returns.
  bool noneDifferent = false;
  runBatchWork(context.runBatch, [&](const WorkProgress& progress) {
    const std::vector<std::int64_t> scores = duplicateScores(
        prepareDuplicateTexts(context.table, options.texts, context.random), progressShare(progress, 0, 2));
    const std::vector<int> rows = differentRows(scores, options.level);
    noneDifferent = rows.empty();
    report = copyRowFiles(context.table, rows, options.destination, context.files, progressShare(progress, 1, 2));
  });
  // A search that ends without a word would look as if it had copied.
  if (noneDifferent) context.messages.message(utf8ToCp1251("Различающихся файлов не найдено."));
  if (!report.failed.empty()) context.messages.failedFiles(notCopiedMessage(report.failed.size()), report.failed);
  return report;
}

std::string notCopiedMessage(std::size_t count) {
  return utf8ToCp1251("Не скопировано файлов: ") + std::to_string(count);
}

}  // namespace melvorin
