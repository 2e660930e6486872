#pragma once

#include <cstdint>
#include <vector>

namespace melvorin {

// The rows (1-based, in order) that count as different files at significance level `level` (0 to 100):
// those whose score is at most M − M × level / 100, M the highest score, computed in integers so that
// level 100 gives exactly the rows that scored 0.
std::vector<int> differentRows(const std::vector<std::int64_t>& scores, int level);

}  // namespace melvorin
