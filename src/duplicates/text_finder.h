#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace melvorin {

// Looks for one text in many others, each in time linear in both lengths whatever they hold: how the
// text overlaps itself (its Knuth-Morris-Pratt table) is worked out once, not once per search as a
// library search does.
class TextFinder {
 public:
  // The text looked for from now on; it must outlive the searches.
  void lookFor(std::string_view part);
  bool occursIn(std::string_view whole) const;

 private:
  std::string_view part_;
  // border_[i]: the length of the longest text that both starts and ends part_[0..i] and is shorter.
  std::vector<std::uint32_t> border_;
};

}  // namespace melvorin
