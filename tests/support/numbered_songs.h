#pragma once

#include <string>
#include <vector>

#include "model/song_table.h"

namespace melvorin::test {

// A table of `rows` rows named "song1", "song2" ... in the file-name column, and nothing else.
inline SongTable tableOf(int rows) {
  std::vector<SongRow> filled(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i)
    filled[static_cast<std::size_t>(i)].cells[kFileNameColumn] = "song" + std::to_string(i + 1);
  SongTable table;
  table.fill(std::move(filled), FillMarks::None);
  return table;
}

}  // namespace melvorin::test
