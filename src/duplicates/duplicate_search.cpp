#include "duplicates/duplicate_search.h"

#include "duplicates/different_rows.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"

namespace melvorin {

CopyReport runDuplicateSearch(const DuplicateSearchContext& context, const DuplicateSearchOptions& options) {
  const std::vector<std::int64_t> scores = duplicateScores(
      prepareDuplicateTexts(context.table, options.texts, context.random), progressShare(context.progress, 0, 2));
  const CopyReport report = copyRowFiles(context.table, differentRows(scores, options.level), options.destination,
                                         context.files, progressShare(context.progress, 1, 2));
  if (report.failed() > 0) context.messages.message(notCopiedMessage(report.failed()));
  return report;
}

std::string notCopiedMessage(int count) { return utf8ToCp1251("Не скопировано файлов: ") + std::to_string(count); }

}  // namespace melvorin
