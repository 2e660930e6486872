#include "search/find_step.h"

#include <algorithm>

namespace melvorin {

namespace {

constexpr int kLastColumn = SearchableCells::kSearchedColumns;

TableCell cellAt(std::size_t index) { return {SearchableCells::rowOf(index), SearchableCells::columnOf(index)}; }

std::size_t indexOf(TableCell cell) { return SearchableCells::cellIndex(cell.row, cell.column); }

// The first cell the walk examines, or none when the search already stands on the walk's last cell.
std::optional<TableCell> nextCell(TableCell at, bool backward, int lastRow) {
  if (!backward) {
    if (at.column < kLastColumn) return TableCell{at.row, at.column + 1};
    if (at.row < lastRow) return TableCell{at.row + 1, 1};
    return std::nullopt;
  }
  if (at.column >= 2) return TableCell{at.row, at.column - 1};
  if (at.row >= 2) return TableCell{at.row - 1, kLastColumn};
  return std::nullopt;
}

FindOutcome outcomeAtTheEnd(FindDirection direction) {
  switch (direction) {
    case FindDirection::Forward:
      return FindOutcome::EndOfTable;
    case FindDirection::Backward:
      return FindOutcome::StartOfTable;
    case FindDirection::FromFirstCell:
      break;
  }
  return FindOutcome::NotFound;
}

}  // namespace

FindStepResult searchStep(const SearchableCells& cells, std::string_view foldedText, FindDirection direction,
                          TableCell current, FindState& state) {
  const int lastRow = cells.rowCount();
  if (lastRow == 0) return {FindOutcome::NotFound, current};
  current = {std::clamp(current.row, 1, lastRow), std::clamp(current.column, 1, kLastColumn)};
  if (!state.startCell) {
    if (direction == FindDirection::FromFirstCell) current = {1, 1};
    state.startCell = current;
  }

  const bool backward = direction == FindDirection::Backward;
  bool& continueFlag = backward ? state.continueBackward : state.continueForward;
  TableCell begin = current;
  if (continueFlag) {
    // begins at the current cell itself
  } else if (state.firstSearch) {
    state.firstSearch = false;
  } else if (const std::optional<TableCell> next = nextCell(current, backward, lastRow)) {
    begin = *next;
  } else {
    return {outcomeAtTheEnd(direction), current};
  }
  continueFlag = false;

  // The walk covers the cells from `begin` to its last cell, in reading order or against it; it ends
  // before the start cell when it comes back there after the first search has run.
  const std::size_t first = indexOf(begin);
  const std::size_t start = indexOf(*state.startCell);
  std::optional<std::size_t> stop;
  // A start cell taken before the table lost rows is no longer in the walk.
  if (!state.firstSearch && start < cells.cellCount() && (backward ? start <= first : start >= first) &&
      (start != first || state.visited))
    stop = start;
  state.visited = true;

  const std::optional<std::size_t> match = backward
                                               ? cells.lastMatch(foldedText, stop ? *stop + 1 : 0, first + 1)
                                               : cells.firstMatch(foldedText, first, stop ? *stop : cells.cellCount());
  if (match) return {FindOutcome::Found, cellAt(*match)};
  if (stop) return {FindOutcome::BackAtStart, *state.startCell};
  return {outcomeAtTheEnd(direction), current};
}

}  // namespace melvorin
