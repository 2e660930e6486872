#pragma once

#include <string>
#include <vector>

#include "songbook/songbook_collation.h"

namespace melvorin {

class SongTable;

enum class SongbookOrder { ByPerformer, ByTitle };
// What a singer calls out: the row's number in the table, or the file name without ".kar", which stays
// the same when the table is sorted or rescanned.
enum class SongNumbers { RowNumber, FileName };

struct SongbookContentOptions {
  SongbookOrder order = SongbookOrder::ByPerformer;
  AlphabetOrder alphabets = AlphabetOrder::LatinFirst;
  SongNumbers numbers = SongNumbers::RowNumber;
  // The heading of the songs without a performer (Windows-1251).
  std::string otherHeading;
};

// One line of the book: a title (with its performer when the book is ordered by title) and the numbers
// of every row that holds it. Texts are Windows-1251.
struct SongbookEntry {
  std::string title;
  std::string performer;
  std::vector<std::string> numbers;
};

// A heading with its entries: a performer, or the first letter of the titles in a book by title.
struct SongbookGroup {
  std::string heading;
  std::vector<SongbookEntry> entries;
};

struct SongbookContent {
  SongbookOrder order = SongbookOrder::ByPerformer;
  AlphabetOrder alphabets = AlphabetOrder::LatinFirst;
  std::vector<SongbookGroup> groups;
  int songCount = 0;  // rows in the book
};

// A row's performer and title as the book shows them (Windows-1251, trimmed).
struct PerformerAndTitle {
  std::string performer;
  std::string title;
};

// Column 3 holds "performer - title" or a title alone: split at the first " - ". A title alone takes
// column 4 as its performer when column 5 is empty, the layout a karaoke file with a title line and a
// performer line gives. A row without any title is named by its file name.
PerformerAndTitle performerAndTitle(const SongTable& table, int row);

// The book's content from the table's data rows, every row once.
SongbookContent buildSongbook(const SongTable& table, const SongbookContentOptions& options);

}  // namespace melvorin
