/*
 * Scores rows by comparing each text of a row with all texts of the other rows, across columns; a
 * match is one text containing the other.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "duplicates/duplicate_texts.h"

namespace melvorin::test {

// The duplicate search's four nested comparison loops, written out as plainly as possible: the
// reference that the fast scoring must equal.
inline std::vector<std::int64_t> plainDuplicateScores(const std::vector<DuplicateRowTexts>& texts) {
  const int n = static_cast<int>(texts.size());
  const auto scratch = [&](int row, int column) {
    std::string text = texts[static_cast<std::size_t>(row - 1)][column == 1 ? 0 : column - 2];
    // "song.kar" compares as "song"; a name under 4 characters becomes empty.
    if (column == 1) text.resize(text.size() >= 4 ? text.size() - 4 : 0);
    return text;
  };
  std::vector<std::int64_t> score(static_cast<std::size_t>(n));
  for (int x = 1; x <= n; ++x)
    for (const int c : {1, 3, 4, 5, 6, 7}) {
      std::string a = scratch(x, c);
      for (int y = 1; y <= n; ++y)
        for (int d = 1; d <= 7; ++d) {
          if (d == 2 || y == x) continue;
          std::string b = scratch(y, d);
          // The padding stays in a for the later comparisons, while b is copied afresh: an empty a
          // is "**" at first, then "****".
          if (a.size() < 3) a += "**";
          if (b.size() < 3) b += "yf";
          if ((a.size() <= b.size() && b.find(a) != std::string::npos) ||
              (a.size() > b.size() && a.find(b) != std::string::npos)) {
            // Both rows gain, and each pair is met from both sides, so one shared title gives each
            // row 2.
            ++score[static_cast<std::size_t>(x - 1)];
            ++score[static_cast<std::size_t>(y - 1)];
          }
        }
    }
  return score;
}

}  // namespace melvorin::test
