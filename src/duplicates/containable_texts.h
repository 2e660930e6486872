#pragma once

#include <string_view>
#include <vector>

namespace melvorin {

// For each text, whether it may occur inside another, different text of the list. A text can only occur
// in another if every piece of it occurs twice among all the texts; pieces chosen by their content (so
// that a text and its occurrence elsewhere choose the same ones) and seen once rule a text out. Pieces are
// told apart by a hash, so two pieces may pass for one: the answer errs only towards "may".
std::vector<bool> mayOccurInAnother(const std::vector<std::string_view>& texts);

}  // namespace melvorin
