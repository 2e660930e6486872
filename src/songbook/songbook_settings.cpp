/*
 * Translates the stored song book settings into the options a book is made with, bringing paper,
 * font size and margin into their ranges on the way.
 */
#include "songbook/songbook_settings.h"

#include <algorithm>

#include "store/program_settings.h"

namespace melvorin {

SongbookOptions songbookOptions(const ProgramSettings& settings) {
  SongbookOptions options;
  options.content.order = settings.songbookOrder == 0 ? SongbookOrder::ByPerformer : SongbookOrder::ByTitle;
  options.content.alphabets =
      settings.songbookAlphabets == 0 ? AlphabetOrder::LatinFirst : AlphabetOrder::CyrillicFirst;
  options.content.numbers = settings.songbookNumbers == 0 ? SongNumbers::RowNumber : SongNumbers::FileName;
  options.content.otherHeading = settings.songbookOtherHeading;
  // The stored index 0, 1 or 2 stands for 1, 2 or 3 columns.
  options.columns = settings.songbookColumns + 1;
  constexpr PaperSize kPapers[] = {PaperSize::A4, PaperSize::A5, PaperSize::Letter};
  // The array's order must match the dialog's paper buttons. A stored number above 2 gives Letter
  // instead of reading past the end.
  options.paper = kPapers[std::min<int>(settings.songbookPaper, 2)];
  options.fontSize = std::clamp(settings.songbookFontSize, kSmallestBookFont, kLargestBookFont);
  options.marginMillimetres = std::clamp(settings.songbookMargin, kNarrowestBookMargin, kWidestBookMargin);
  options.caption = settings.songbookCaption;
  return options;
}

}  // namespace melvorin
