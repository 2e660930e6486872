#include "file_ops/smart_rename.h"

#include "file_ops/row_match.h"

namespace melvorin {

namespace {

bool wantsPrefix(const RowWordMatcher& matcher, std::string_view fileName, SmartRenameCondition condition) {
  switch (condition) {
    case SmartRenameCondition::NotInName:
      return !matcher.occursIn(fileName);
    case SmartRenameCondition::NotInFirstHalfOfName:
      return !matcher.occursIn(fileName, matcher.matchingForm(fileName).size() / 2);
    case SmartRenameCondition::Always:
      return true;
  }
  return false;
}

}  // namespace

int prefixMatchingNames(SongTable& table, const std::string& word, SmartRenameCondition condition, bool matchCase) {
  const RowWordMatcher matcher(word, matchCase);
  const std::string prefix = word + " -- ";
  int prefixed = 0;
  const SongTable::ChangeBatch batch(table);
  for (int row = 1; row <= table.rowCount(); ++row) {
    if (!matcher.matches(table.rowCells(row))) continue;
    const std::string_view fileName = table.cell(kFileNameColumn, row);
    if (!wantsPrefix(matcher, fileName, condition)) continue;
    table.setCell(kFileNameColumn, row, prefix + std::string(fileName));
    ++prefixed;
  }
  return prefixed;
}

int runSmartRename(const RenameContext& context, const std::string& word, SmartRenameCondition condition,
                   bool matchCase) {
  if (prefixMatchingNames(context.table, word, condition, matchCase) > 0) context.state.modified = true;
  const int renamed = runRenamePass(context);
  context.state.renameReport = true;
  context.state.renamedCount = renamed;
  return renamed;
}

}  // namespace melvorin
