/*
 * Builds song tables in memory for the song book tests, turning rows written in UTF-8 into CP1251
 * cells and keeping their order, so that a row's place in the list, counted from 1, is its song's
 * number.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/song_table.h"
#include "platform/cp1251.h"

namespace melvorin::test {

// A row of a song book's table: the file name and columns 3 to 5 (UTF-8).
struct BookRow {
  std::string fileName;
  std::string title;
  std::string wordsAuthor;
  std::string composer;
};

inline SongTable bookTable(const std::vector<BookRow>& rows) {
  std::vector<SongRow> filled;
  for (const BookRow& row : rows) {
    SongRow song;
    song.cells.set(kFileNameColumn, utf8ToCp1251(row.fileName));
    // The folder is the same for all rows; the tests vary only the other cells.
    song.cells.set(kFolderColumn, "/k/");
    song.cells.set(kTitleColumn, utf8ToCp1251(row.title));
    song.cells.set(kWordsAuthorColumn, utf8ToCp1251(row.wordsAuthor));
    song.cells.set(kComposerColumn, utf8ToCp1251(row.composer));
    filled.push_back(std::move(song));
  }
  SongTable table;
  table.fill(std::move(filled), FillMarks::None);
  return table;
}

}  // namespace melvorin::test
