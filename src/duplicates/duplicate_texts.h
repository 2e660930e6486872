#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/random_source.h"

namespace melvorin {

class SongTable;

// The columns the duplicate search compares, in the order of its check boxes: file name, performer and
// title, words author, composer, made by, size.
inline constexpr std::array<int, 6> kDuplicateColumns = {1, 3, 4, 5, 6, 7};
inline constexpr std::size_t kDuplicateColumnCount = kDuplicateColumns.size();

// How the texts are prepared for comparing, as the dialog's controls set it.
struct DuplicateTextOptions {
  // Per column of kDuplicateColumns; an unticked column compares random numbers instead of its texts.
  std::array<bool, kDuplicateColumnCount> compared = {true, true, true, true, false, true};
  bool matchCase = false;
  bool ignoreQuotes = true;
};

// One row's compared texts (Windows-1251), by the index into kDuplicateColumns.
using DuplicateRowTexts = std::array<std::string, kDuplicateColumnCount>;

// The scratch copy of the table's rows 1 to n: each unticked column's cells replaced by random numbers
// from 0 to 99999 (column by column, row by row), then folded unless the case matters, then stripped of
// double quotes when they do not count. The file name keeps its extension here.
std::vector<DuplicateRowTexts> prepareDuplicateTexts(const SongTable& table, const DuplicateTextOptions& options,
                                                     RandomSource& random);

}  // namespace melvorin
