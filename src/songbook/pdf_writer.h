#pragma once

#include <string>
#include <vector>

#include "songbook/songbook_layout.h"
#include "songbook/true_type_font.h"

namespace melvorin {

// The regular and the bold face that a book is set in.
struct BookFonts {
  TrueTypeFont regular;
  TrueTypeFont bold;
};

// The pages as a PDF file: both fonts embedded (compressed), every text with its Unicode meaning so
// that a reader finds and copies Cyrillic words. `titleUtf8` becomes the document's title.
std::string writePdf(const std::vector<SongbookPage>& pages, const PageGeometry& geometry, const BookFonts& fonts,
                     const std::string& titleUtf8);

// Measures texts with the fonts the PDF embeds, so that the layout and the pages agree.
class BookFontMeasure final : public TextMeasure {
 public:
  explicit BookFontMeasure(const BookFonts& fonts) : fonts_(fonts) {}
  double width(std::string_view utf8, bool bold, double sizePoints) const override {
    return (bold ? fonts_.bold : fonts_.regular).width(utf8, sizePoints);
  }

 private:
  const BookFonts& fonts_;
};

}  // namespace melvorin
