/*
 * Makes the per-row text copies that the scoring compares, leaving the table itself unchanged.
 */
#include "duplicates/duplicate_texts.h"

#include "model/song_table.h"
#include "search/case_folding.h"

namespace melvorin {

std::vector<DuplicateRowTexts> prepareDuplicateTexts(const SongTable& table, const DuplicateTextOptions& options,
                                                     RandomSource& random) {
  std::vector<DuplicateRowTexts> texts(static_cast<std::size_t>(table.rowCount()));
  for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) {
    // Table rows count from 1 and the vector from 0, so row 1 fills texts[0]. Swapping the loops
    // would hand the random numbers to different cells.
    for (int row = 1; row <= table.rowCount(); ++row) {
      std::string& text = texts[static_cast<std::size_t>(row - 1)][k];
      text =
          options.compared[k] ? std::string(table.cell(kDuplicateColumns[k], row)) : std::to_string(random.upTo(99999));
      if (!options.matchCase) text = UpCaseRus(text);
      if (options.ignoreQuotes) std::erase(text, '"');
    }
  }
  return texts;
}

}  // namespace melvorin
