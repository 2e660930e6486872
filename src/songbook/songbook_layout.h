#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "songbook/songbook_content.h"

namespace melvorin {

// Widths of UTF-8 texts in points, as the fonts the pages are drawn with give them.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double width(std::string_view utf8, bool bold, double sizePoints) const = 0;
};

// One text on a page: its left end on the baseline, in points from the page's top left corner.
struct PlacedText {
  double x = 0;
  double baseline = 0;
  std::string utf8;
  bool bold = false;
  double size = 10;
  bool operator==(const PlacedText&) const = default;
};

// What a page holds besides its texts, for the running head, the index and the tests.
enum class PageKind { Title, Songs, Index };

struct SongbookPage {
  PageKind kind = PageKind::Songs;
  int number = 1;
  std::vector<PlacedText> texts;
  // The first and last group headings placed on a page of songs (UTF-8).
  std::string firstHeading;
  std::string lastHeading;
};

struct PageGeometry {
  double width = 595.28;  // A4 in points
  double height = 841.89;
  double margin = 42.52;  // 15 mm
};

struct SongbookLayoutOptions {
  PageGeometry page;
  int columns = 2;  // 1 to 3
  double fontSize = 10;
  // The title page's lines (UTF-8): the caption, then the date and any more.
  std::vector<std::string> titleLines;
  // Pages enough for a preview: the layout stops once it has this many whole pages (0: the whole book,
  // with its index).
  int pageLimit = 0;
};

// The book's pages: a title page, the songs in columns with a running head and a page number, and an
// index of the headings with their pages. A heading never stands alone at a column's foot.
std::vector<SongbookPage> layOutSongbook(const SongbookContent& content, const SongbookLayoutOptions& options,
                                         const TextMeasure& measure);

// The page sizes a book can be printed on; their margins are 15 mm, 12 mm on A5.
enum class PaperSize { A4, A5, Letter };
PageGeometry pageGeometry(PaperSize paper);

}  // namespace melvorin
