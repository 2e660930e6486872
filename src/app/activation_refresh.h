#pragma once

#include <string>

#include "model/column_widths.h"
#include "model/song_table.h"
#include "model/table_state.h"

namespace melvorin {

struct RefreshResult {
  std::string statusText;  // Windows-1251
  ColumnLayout layout;
};

// The model's part of the main window's activation refresh: rows rebuilt from the store (unless the
// keep-rows request is set, which it clears), widths by the width mode, the status line, and whether
// the table is shown (state.tableShown).
RefreshResult refreshTable(SongTable& table, TableState& state, const WidthInputs& widths);

}  // namespace melvorin
