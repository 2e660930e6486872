#pragma once

#include <string>

#include "file_ops/copy_row_files.h"
#include "model/song_table.h"
#include "platform/batch_runner.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"

namespace melvorin {

struct CopyRequest {
  enum class Selection { ByWord, Marked };
  Selection selection = Selection::ByWord;
  std::string word;  // Windows-1251, as typed
  bool matchCase = false;
  std::string destination;  // native, as typed: surrounding blanks are trimmed once
};

struct CopyResult {
  bool noWord = false;  // a word selection without a word: told, nothing done
  CopyReport report;
  std::string folder;  // the destination as used, trimmed
};

// Copies the files of the rows that mention the word (or of the marked rows) into the destination
// folder, as copyRowFiles does: a file already there is never replaced, a folder that cannot be made
// throws Failure and leaves the copies before it. The failed copies are told together at the end. The
// choice of the rows and the copies run through `runBatch`.
CopyResult copyToFolder(const SongTable& table, FileSystem& files, MessageSink& messages, const CopyRequest& request,
                        const BatchRunner& runBatch);

// "Скопировано N файла(ов)", the information label after a copy.
std::string copiedFilesLabel(int count);

}  // namespace melvorin
