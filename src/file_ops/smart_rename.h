#pragma once

#include <string>
#include <vector>

#include "file_ops/rename_pass.h"

namespace melvorin {

// When the word goes in front of a matching row's file name.
enum class SmartRenameCondition {
  NotInName = 0,             // the word does not occur in the file name
  NotInFirstHalfOfName = 1,  // the word does not occur in the first half of the file name
  Always = 2,
};

// The word (Windows-1251, as typed) and " -- " in front of the file-name cell of every row that mentions
// the word and meets the condition: the new cell texts, in row order.
std::vector<NameCellText> prefixedNames(const SongTable& table, const std::string& word, SmartRenameCondition condition,
                                        bool matchCase);

// The smart rename's batch: the prefixed names written into their cells, then the rename pass.
RenamePlan planSmartRename(const SongTable& table, FileSystem& files, const std::string& word,
                           SmartRenameCondition condition, bool matchCase, const WorkProgress& progress = {});

// The smart rename: the prefixes, then the rename pass over the whole table. Returns the pass's count.
int runSmartRename(const RenameContext& context, const std::string& word, SmartRenameCondition condition,
                   bool matchCase);

}  // namespace melvorin
