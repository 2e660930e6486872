#pragma once

#include "model/song_table.h"
#include "model/table_state.h"

namespace melvorin {

// The close query: writes the table back, then tells whether the window may close now; when it may
// not, the save question is asked. A hidden table holds nothing to save.
bool closeQueryAllowsClose(SongTable& table, TableState& state);

}  // namespace melvorin
