#pragma once

#include "model/song_table.h"
#include "model/table_state.h"

// The main window's commands on the grid's rows that need no window, so that a test reaches their rules.
namespace melvorin {

// A double click on a data row toggles its mark; anywhere else (the header row, beyond the rows) nothing.
void toggleRowMark(SongTable& table, int tableRow);

// "Добавить строку": an empty row before the current one, or after the last when the current row is
// beyond the rows.
void addRowBefore(SongTable& table, int currentTableRow);

// The grid took the focus back from another control of the window: what was typed there counts as a
// change, and the sort indicators go. Rows added since the last write-back are written back first,
// since the refresh that follows takes its row count from the store.
void gridRefocused(SongTable& table, TableState& state);

// The play tool button plays only in a shown table with data rows.
bool toolButtonPlays(const SongTable& table, const TableState& state);

}  // namespace melvorin
