/*
 * Searches with the Knuth-Morris-Pratt method: lookFor() fills the table of overlaps, and
 * occursIn() uses it to read the other text without stepping back.
 */
#include "duplicates/text_finder.h"

#include <cstring>

namespace melvorin {

void TextFinder::lookFor(std::string_view part) {
  part_ = part;
  border_.assign(part.size(), 0);
  std::uint32_t matched = 0;
  for (std::size_t i = 1; i < part.size(); ++i) {
    while (matched > 0 && part[i] != part[matched]) matched = border_[matched - 1];
    if (part[i] == part[matched]) ++matched;
    // For "abab" the table is 0, 0, 1, 2.
    border_[i] = matched;
  }
}

bool TextFinder::occursIn(std::string_view whole) const {
  const std::size_t length = part_.size();
  if (length == 0) return true;
  std::size_t at = 0;
  std::uint32_t matched = 0;
  while (at < whole.size()) {
    if (matched == 0) {
      // Nothing matched yet: the C library finds the next first character fastest.
      if (whole.size() - at < length) return false;
      const void* first = std::memchr(whole.data() + at, part_[0], whole.size() - at);
      if (first == nullptr) return false;
      at = static_cast<std::size_t>(static_cast<const char*>(first) - whole.data()) + 1;
      matched = 1;
    } else if (whole[at] == part_[matched]) {
      ++at;
      ++matched;
    } else {
      // `at` stays where it is: the same character is tried against the next shorter match, and at
      // 0 the search returns to memchr.
      matched = border_[matched - 1];
      continue;
    }
    if (matched == length) return true;
  }
  return false;
}

}  // namespace melvorin
