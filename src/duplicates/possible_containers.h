#pragma once

#include <string_view>
#include <vector>

namespace melvorin {

inline constexpr int kInNoOtherText = -1;
inline constexpr int kInAnyText = -2;

// For each text, which other text of the list it may occur in: kInNoOtherText, the index of the one text
// it can occur in if anywhere, or kInAnyText. A text occurs in another only if every piece of it does;
// pieces chosen by their content (so that a text and its occurrence elsewhere choose the same ones) and
// seen in only one or two texts tell. Pieces are told apart by a hash, so two pieces may pass for one: the
// answer errs only towards more texts.
std::vector<int> possibleContainers(const std::vector<std::string_view>& texts);

}  // namespace melvorin
