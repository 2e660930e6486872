#pragma once

#include <string>
#include <vector>

#include "model/song_table.h"
#include "platform/cp1251.h"

namespace melvorin::test {

// A table of `count` rows with a distinct text in every cell, numbered as the grid numbers them.
inline SongTable tableOfRows(int count) {
  std::vector<SongRow> rows;
  for (int row = 1; row <= count; ++row) {
    SongRow song;
    for (int column = 1; column < kColumnCount; ++column)
      song.cells.set(static_cast<std::size_t>(column), "r" + std::to_string(row) + "c" + std::to_string(column));
    rows.push_back(std::move(song));
  }
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  table.renumber();
  return table;
}

}  // namespace melvorin::test
