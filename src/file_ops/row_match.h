#pragma once

#include <string>
#include <string_view>

#include "model/row_cells.h"

namespace melvorin {

// The word of the smart-rename and copy dialogs, matched against a row's ten cells as typed or, without
// "С учетом регистра", both sides folded by the dialog folding. A word that folds to nothing matches
// no row. One matcher serves one thread: it keeps its folding room from one cell to the next.
class RowWordMatcher {
 public:
  RowWordMatcher(std::string_view word, bool matchCase);

  // The word occurs in one of the row's cells, columns 0 to 9.
  bool matches(const RowCells& cells) const;
  // The word occurs in the first `length` characters of the matching form of `text` (all of it by
  // default).
  bool occursIn(std::string_view text, std::size_t length = std::string_view::npos) const;
  // The text as the word is matched against it.
  std::string matchingForm(std::string_view text) const;

 private:
  bool matchCase_;
  std::string word_;
  mutable std::string folded_;
};

}  // namespace melvorin
