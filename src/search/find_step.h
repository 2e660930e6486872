#pragma once

#include <optional>
#include <string_view>

#include "search/searchable_cells.h"

namespace melvorin {

// The items of the direction group, in their order.
enum class FindDirection { Forward = 0, Backward = 1, FromFirstCell = 2 };

// A cell of the table's data area: row 1.. and column 1 to 9.
// What the find dialog keeps between searches.
struct FindState {
  // Where the searches since the last reset began; none until the next search takes it.
  std::optional<TableCell> startCell;
  // Until the first search after the text changed, a search begins at the current cell itself.
  bool firstSearch = true;
  // A search has examined a cell: only then does coming back to the start cell end the search.
  bool visited = false;
  // Set by the "Да" of the end-of-table prompt (forward directions) and of the start-of-table prompt
  // (backward): the next search begins at the current cell itself.
  bool continueForward = false;
  bool continueBackward = false;
  // The row find-and-mark last marked or unmarked; 0 for none.
  int lastMarkedRow = 0;
};

enum class FindOutcome {
  Found,         // the cell is current
  EndOfTable,    // ask "Продолжить поиск с начала таблицы?"
  StartOfTable,  // ask "Продолжить поиск с конца таблицы?"
  NotFound,      // "Искомый текст не найден."
  BackAtStart,   // "Искомый текст не найден.", the start cell current again, the dialog closed
};

struct FindStepResult {
  FindOutcome outcome;
  // The table's current cell after the step.
  TableCell current;
};

// One search step from the table's current cell, for a search text already folded as the cells are.
// The walk goes along the rows to the last cell (forward) or the first (backward), stops early when it
// comes back to the start cell, and says which prompt or message follows when nothing matched.
FindStepResult searchStep(const SearchableCells& cells, std::string_view foldedText, FindDirection direction,
                          TableCell current, FindState& state);

}  // namespace melvorin
