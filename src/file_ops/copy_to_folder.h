#pragma once

#include <string>

#include "app/song_table/song_table.h"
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
  int copied = 0;
  int alreadyThere = 0;  // a file of that name was in the folder and stays as it was
  int failed = 0;
  std::string folder;  // the destination as used, trimmed
};

// The destination with surrounding blanks (space and control characters) removed.
std::string trimmedDestination(const std::string& destination);

// Copies the chosen rows' files into the destination folder, creating it (one level) when a file is
// to be copied and the folder is missing; a file already there is never replaced. A folder that
// cannot be created throws Failure, and the copies made before stay. Failed copies are counted and
// told once at the end.
CopyResult copyToFolder(const SongTable& table, FileSystem& files, MessageSink& messages, const CopyRequest& request);

}  // namespace melvorin
