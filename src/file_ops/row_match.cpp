/*
 * Looks for a word in a row's cells, as typed or with both sides folded. The word is folded once,
 * on construction.
 */
#include "file_ops/row_match.h"

#include "search/case_folding.h"

namespace melvorin {

RowWordMatcher::RowWordMatcher(std::string_view word, bool matchCase)
    : matchCase_(matchCase), word_(matchingForm(word)) {}

std::string RowWordMatcher::matchingForm(std::string_view text) const {
  return matchCase_ ? std::string(text) : dialogFold(text);
}

bool RowWordMatcher::occursIn(std::string_view text, std::size_t length) const {
  // Without this test an empty word would be found at position 0 of any text.
  if (word_.empty()) return false;
  if (matchCase_) return text.substr(0, length).find(word_) != std::string_view::npos;
  if (text.size() < word_.size()) return false;  // folding never makes a text longer
  dialogFold(text, folded_);
  // `length` counts characters of the folded text, so the cut comes after folding.
  return std::string_view(folded_).substr(0, length).find(word_) != std::string_view::npos;
}

bool RowWordMatcher::matches(const RowCells& cells) const {
  if (word_.empty()) return false;
  for (std::size_t column = 0; column < RowCells::size(); ++column) {
    if (occursIn(cells[column])) return true;
  }
  return false;
}

}  // namespace melvorin
