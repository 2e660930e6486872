/*
 * Picks out the rows whose scores are low enough relative to the highest.
 */
#include "duplicates/different_rows.h"

#include <algorithm>

namespace melvorin {

std::vector<int> differentRows(const std::vector<std::int64_t>& scores, int level) {
  const std::int64_t highest = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
  // Kept multiplied by 100: highest 7 at level 50 allows 350, so score 3 passes and 4 does not.
  const std::int64_t allowed = highest * (100 - std::clamp(level, 0, 100));
  std::vector<int> rows;
  for (std::size_t i = 0; i < scores.size(); ++i)
    if (100 * scores[i] <= allowed) rows.push_back(static_cast<int>(i + 1));
  return rows;
}

}  // namespace melvorin
