/*
 * Runs text searches over folded copies of the table's cells and marks the rows they find. A step
 * builds the copies if they are absent, folds the wanted text under the same case option, and
 * passes both to searchStep along with the state kept from earlier steps. Mark-all uses the same
 * copies but leaves that state alone. Because the copies outlive a call, a change to the table's
 * texts has to be reported through tableChanged before the next search.
 */
#include "search/table_search.h"

#include "platform/cp1251.h"
#include "search/case_folding.h"

namespace melvorin {

void TableSearch::setText(std::string_view textCp1251) {
  text_ = textCp1251;
  state_.startCell.reset();
  state_.firstSearch = true;
  state_.visited = false;
}

// The empty text is the one that matches no cell.
void TableSearch::setTextFromUtf8(std::string_view utf8Text) {
  setText(utf8ToCp1251Exactly(utf8Text).value_or(std::string()));
}

void TableSearch::setCaseSensitive(bool caseSensitive) {
  // The cached texts were folded under the old option and can't be compared with a needle folded
  // under the new one. Setting the same value again keeps the cache.
  if (caseSensitive != caseSensitive_) cells_.reset();
  caseSensitive_ = caseSensitive;
}

void TableSearch::setDirection(FindDirection direction) {
  direction_ = direction;
  state_.startCell.reset();
}

void TableSearch::setMode(FindMode mode) {
  if (mode != mode_) state_.startCell.reset();
  mode_ = mode;
}

const SearchableCells& TableSearch::cellsOf(const SongTable& table) {
  if (!cells_) cells_.emplace(table, caseSensitive_);
  return *cells_;
}

std::string TableSearch::foldedText() const { return caseSensitive_ ? text_ : UpCaseRus(std::string_view(text_)); }

FindStepResult TableSearch::step(SongTable& table, TableState& tableState, TableCell current) {
  const FindStepResult result = searchStep(cellsOf(table), foldedText(), direction_, current, state_);
  if (result.outcome == FindOutcome::Found && mode_ == FindMode::FindAndMark)
    markFoundRow(table, tableState, result.current.row);
  return result;
}

FindStepResult TableSearch::continueFromFirstCell(SongTable& table, TableState& tableState) {
  state_.continueForward = true;
  return step(table, tableState, {1, 1});
}

FindStepResult TableSearch::continueFromLastCell(SongTable& table, TableState& tableState) {
  state_.continueBackward = true;
  return step(table, tableState, {table.rowCount(), SearchableCells::kSearchedColumns});
}

void TableSearch::markFoundRow(SongTable& table, TableState& tableState, int row) {
  // With the unmark option, a row with two matching cells would otherwise be marked at the first
  // and unmarked at the second.
  if (row == state_.lastMarkedRow) return;
  state_.lastMarkedRow = row;
  if (!table.isMarked(row))
    table.mark(row);
  else if (unmark_)
    table.unmark(row);
  else
    return;
  tableState.modified = true;
}

int TableSearch::markAll(SongTable& table, TableState& tableState) {
  const SearchableCells& cells = cellsOf(table);
  const std::string needle = foldedText();
  int count = 0;
  std::size_t from = 0;
  // A match in row 3 moves the start to (4 - 1) * 9 = 27, the first cell of row 4, so a row with
  // several matches counts once and its mark changes at most once.
  while (const std::optional<std::size_t> match = cells.firstMatch(needle, from, cells.cellCount())) {
    const int row = SearchableCells::rowOf(*match);
    ++count;
    if (!table.isMarked(row)) {
      table.mark(row);
      tableState.modified = true;
    } else if (unmark_) {
      table.unmark(row);
      tableState.modified = true;
    }
    // The rest of the row is not looked at.
    from = SearchableCells::cellIndex(row + 1, 1);
  }
  return count;
}

std::string markAllMessage(int count) {
  return utf8ToCp1251("Было найдено и отмеченно ") + std::to_string(count) + utf8ToCp1251(" строк.");
}

std::string notFoundMessage() { return utf8ToCp1251("Искомый текст не найден."); }

}  // namespace melvorin
