/*
 * Checks row bounds and table state on behalf of the window's row commands before the table is
 * changed.
 */
#include "app/grid_commands.h"

#include <algorithm>

namespace melvorin {

void toggleRowMark(SongTable& table, int tableRow) {
  if (tableRow >= 1 && tableRow <= table.rowCount()) table.toggleMark(tableRow);
}

void addRowBefore(SongTable& table, int currentTableRow) {
  // With 5 rows, a current row of 9 becomes 6, the place after the last row.
  table.insertRowBefore(std::min(currentTableRow, table.rowCount() + 1));
}

void gridRefocused(SongTable& table, TableState& state) {
  table.writeBack();
  state.modified = true;
  table.removeSortIndicators();
}

bool toolButtonPlays(const SongTable& table, const TableState& state) {
  return state.tableShown && table.rowCount() > 0;
}

}  // namespace melvorin
