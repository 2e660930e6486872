#pragma once

#include <string>
#include <vector>

#include "app/song_table/song_table.h"
#include "platform/cp1251.h"

namespace melvorin::bench {

// The specification's capacity: the size every benchmark measures.
inline constexpr int kRows = 45002;

// A catalogue of `count` rows with texts of realistic lengths, Cyrillic included.
inline std::vector<SongRow> catalogue(int count = kRows) {
  std::vector<SongRow> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    RowCells& cells = rows[static_cast<std::size_t>(i)].cells;
    cells[kFileNameColumn] = "song_" + std::to_string(i) + ".kar";
    cells[kFolderColumn] = utf8ToCp1251("/home/user/Караоке/Сборник ") + std::to_string(i % 97) + "/";
    cells[kTitleColumn] = utf8ToCp1251("Исполнитель ") + std::to_string(i % 1000) + " - " + std::string(i % 40, 'a');
    cells[kWordsAuthorColumn] = utf8ToCp1251("Автор слов");
    cells[kComposerColumn] = utf8ToCp1251("Композитор");
    cells[kMadeByColumn] = "Karaoke maker " + std::to_string(i % 13);
    cells[kSizeColumn] = std::to_string(20000 + i);
    cells[kDateColumn] = "01.02.2003";
    cells[kTimeColumn] = "12:34:56";
  }
  return rows;
}

}  // namespace melvorin::bench
