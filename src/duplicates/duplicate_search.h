#pragma once

#include <string>
#include <string_view>

#include "duplicates/duplicate_scores.h"
#include "duplicates/duplicate_texts.h"
#include "file_ops/copy_row_files.h"
#include "platform/batch_runner.h"

namespace melvorin {

class FileSystem;
class MessageSink;
class RandomSource;
class SongTable;

// The dialog's choices.
struct DuplicateSearchOptions {
  DuplicateTextOptions texts;
  int level = 50;           // significance level, 0 to 100
  std::string destination;  // the folder to copy into, native
};

struct DuplicateSearchContext {
  const SongTable& table;
  RandomSource& random;
  FileSystem& files;
  MessageSink& messages;
  // Runs the scoring and the copies; the first half of the progress follows the scoring, the second the
  // copies.
  BatchRunner runBatch;
};

// Scores every row, copies the files of the rows that count as different into the destination, and
// reports the copies that failed ("Не скопировано файлов: N" and each file with its reason), or that no row was
// different. A destination folder that cannot be created throws Failure.
CopyReport runDuplicateSearch(const DuplicateSearchContext& context, const DuplicateSearchOptions& options);

// "Не скопировано файлов: " and the count (Windows-1251).
std::string notCopiedMessage(std::size_t count);

}  // namespace melvorin
