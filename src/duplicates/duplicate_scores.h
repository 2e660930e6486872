#pragma once

#include <cstdint>
#include <vector>

#include "duplicates/duplicate_texts.h"
#include "platform/progress_steps.h"

namespace melvorin {

// The similarity score of every row (index 0 = row 1). Each compared cell of a row, as the outer text, is
// compared with each compared cell of every other row, as the inner text; a match adds 1 to both rows.
// The outer text is the cell's text with "**" appended while it is shorter than 3 characters (the
// padding grows from one comparison to the next), the inner one with "yf" appended when it is shorter
// than 3; the file name is compared without its last 4 characters. Texts match when the shorter one (the
// outer one at equal lengths) occurs in the other.
//
// Computed without comparing every pair, in time and memory that follow the length of the texts whatever
// they hold: texts that can occur in no other, or in only one, are told apart by sampled pieces; the
// others are read in one suffix automaton, and the texts found in each text are counted as paths of a tree
// of them. Up to four threads read the texts.
std::vector<std::int64_t> duplicateScores(const std::vector<DuplicateRowTexts>& texts,
                                          const WorkProgress& progress = {});

}  // namespace melvorin
