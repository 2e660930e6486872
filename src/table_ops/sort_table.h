#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/song_table.h"
#include "model/table_state.h"

namespace melvorin {

// What the rows are ordered by: one of the six text columns, the size read as an integer, or the date
// text followed by the time text.
enum class SortKey { FileName, Folder, Title, WordsAuthor, Composer, MadeBy, Size, DateTime };

// The key of a header click on `column` (1 to 9); none for column 0, whose click only takes the
// indicators off.
std::optional<SortKey> sortKeyOfColumn(int column);

// A size text trimmed of spaces and control characters at both ends, read as a decimal integer with an
// optional sign; none when it is not one (or does not fit 64 bits).
std::optional<std::int64_t> readSizeKey(std::string_view text);

// The stable ascending order of the rows by `key`: element k is the row (1-based) that goes to
// position k + 1. Texts compare byte by byte as unsigned bytes, a proper prefix first. Throws Failure
// "'%s' is not a valid integer value" for the first size text that is not an integer.
std::vector<int> sortedRowOrder(const SongTable& table, SortKey key);

// Orders the table by `key`: rows move with their cells, marks and files, numbers stay by position, the
// stored copy takes the new order, and the key's header(s) get the sort indicator "*". The sort ends
// the list-file state and sets the modified flag. On a size text that is not an integer it throws
// Failure before anything changed.
void sortTable(SongTable& table, TableState& state, SortKey key);

}  // namespace melvorin
