/*
 * Answers from the modified flag alone, once a hidden table has cleared it.
 */
#include "app/close_query.h"

namespace melvorin {

bool closeQueryAllowsClose(SongTable& table, TableState& state) {
  table.writeBack();
  if (!state.tableShown) state.modified = false;
  return !state.modified;
}

}  // namespace melvorin
