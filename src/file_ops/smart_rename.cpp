/*
 * Builds the rename batch that puts a word in front of the file names of rows that mention it.
 * prefixedNames makes the new cell texts without changing the table, and planSmartRename passes
 * them to the general rename pass for planning. runSmartRename plans and runs in one go, with no
 * preview between.
 */
#include "file_ops/smart_rename.h"

#include "file_ops/row_match.h"

namespace melvorin {

namespace {

bool wantsPrefix(const RowWordMatcher& matcher, std::string_view fileName, SmartRenameCondition condition) {
  switch (condition) {
    case SmartRenameCondition::NotInName:
      return !matcher.occursIn(fileName);
    case SmartRenameCondition::NotInFirstHalfOfName:
      // The half is rounded down and the word must lie wholly inside it. In "abba.kar" the first 4
      // of 8 characters are searched: "abba" is found, but "a.k" crosses the middle, counts as
      // absent and gets the prefix.
      return !matcher.occursIn(fileName, matcher.matchingForm(fileName).size() / 2);
    case SmartRenameCondition::Always:
      return true;
  }
  return false;
}

}  // namespace

std::vector<NameCellText> prefixedNames(const SongTable& table, const std::string& word, SmartRenameCondition condition,
                                        bool matchCase) {
  const RowWordMatcher matcher(word, matchCase);
  // The prefix keeps the word as typed even when matching ignores case.
  const std::string prefix = word + " -- ";
  std::vector<NameCellText> names;
  for (int row = 1; row <= table.rowCount(); ++row) {
    if (!matcher.matches(table.rowCells(row))) continue;
    const std::string_view fileName = table.cell(kFileNameColumn, row);
    if (!wantsPrefix(matcher, fileName, condition)) continue;
    names.push_back({row, prefix + std::string(fileName)});
  }
  return names;
}

RenamePlan planSmartRename(const SongTable& table, FileSystem& files, const std::string& word,
                           SmartRenameCondition condition, bool matchCase, const WorkProgress& progress) {
  return planRenamePass(RenameKind::Smart, table, files, prefixedNames(table, word, condition, matchCase), progress);
}

int runSmartRename(const RenameContext& context, const std::string& word, SmartRenameCondition condition,
                   bool matchCase) {
  return runRenamePlan(context, planInBatch(context.runBatch, [&](const WorkProgress& progress) {
                         return planSmartRename(context.table, context.files, word, condition, matchCase, progress);
                       }));
}

}  // namespace melvorin
