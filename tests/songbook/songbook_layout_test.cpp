/*
 * Checks the laid-out pages of a song book without loading a font: a simple measure derives widths
 * from character counts, so positions can be worked out by hand. A large generated book tests the
 * general rules, by sorting the placed texts back into columns and rebuilding from them the page
 * lists the index should show. Small books test the title page, the running head, the page limit
 * and the wrapping of a long title. The gap of 14 between columns is repeated here, so a new gap
 * in the layout has to be carried into these calculations.
 */
#include "songbook/songbook_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "platform/utf8.h"
#include "songbook_test_table.h"

namespace melvorin {
namespace {

// Every character half as wide as the font is high, bold ones a little wider.
class EvenMeasure final : public TextMeasure {
 public:
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "Ёж" has four bytes
  // but two characters, so at size 10 it is 10 wide, or 11 in bold.
  double width(std::string_view text, bool bold, double size) const override {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
      if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++characters;
    return static_cast<double>(characters) * size * (bold ? 0.55 : 0.5);
  }
};

constexpr std::string_view kContinued = " (продолжение)";

// A book of `rows` songs by a few hundred performers, some with long titles that wrap.
SongTable generatedTable(int rows) {
  // The seed is constant and the standard prescribes the sequence of mt19937; taking remainders
  // avoids the distributions, whose results differ between libraries. The same book therefore
  // comes out on every run.
  std::mt19937 random(7);
  std::vector<test::BookRow> book;
  // The last word has no space to break at, and its hyphens, having no spaces round them, do not
  // count as separators between performer and title.
  const std::vector<std::string> words = {
      "Любовь", "ночь",   "город",  "Summer", "wind",
      "of",     "change", "звезда", "дорога", "очень-очень-длинное-слово-без-пробелов"};
  for (int i = 0; i < rows; ++i) {
    std::string title;
    const int length = 1 + static_cast<int>(random() % 9);
    for (int w = 0; w < length; ++w) title += (w ? " " : "") + words[random() % words.size()];
    const int performer = static_cast<int>(random() % 300);
    // Values 0 to 19 of the 300 leave out the performer, so about one song in fifteen goes under
    // the heading for the others.
    const std::string line = performer < 20 ? title : "Исполнитель " + std::to_string(performer) + " - " + title;
    book.push_back({"s" + std::to_string(i) + ".kar", line, "", ""});
  }
  return test::bookTable(book);
}

// The pointer leads into the page's own texts, so the page must outlive its lines.
struct ColumnLine {
  double baseline;
  const PlacedText* text;
};

// The texts of a page's columns, each column top to bottom; running head and page number left out.
std::vector<std::vector<ColumnLine>> columnsOf(const SongbookPage& page, const SongbookLayoutOptions& options) {
  const PageGeometry& g = options.page;
  // What the margins and gaps leave is shared equally. With width 600, margin 50 and two columns,
  // a column is (600 - 100 - 14) / 2 = 243 wide and the next starts 257 further on.
  const double columnWidth = (g.width - 2 * g.margin - 14.0 * (options.columns - 1)) / options.columns;
  std::vector<std::vector<ColumnLine>> columns(static_cast<std::size_t>(options.columns));
  const double top = page.texts.empty() ? 0 : g.margin + options.fontSize;  // the running head's baseline
  for (const PlacedText& text : page.texts) {
    // Baselines down to the running head's and those inside the bottom margin are dropped, which
    // removes the head and the page number. The 0.01 absorbs rounding.
    if (text.baseline <= top + 0.01 || text.baseline > g.height - g.margin) continue;
    // With the numbers above, a text at x = 307 gives floor(257.01 / 257) = 1, the second column.
    // Without the 0.01, rounding could put a text at a column's left edge into the column before.
    const auto column = static_cast<std::size_t>(std::floor((text.x - g.margin + 0.01) / (columnWidth + 14.0)));
    columns.at(std::min(column, columns.size() - 1)).push_back({text.baseline, &text});
  }
  // The sort must be stable: a name and its numbers share a baseline, and the reading of the index
  // relies on the name staying first.
  for (auto& column : columns)
    std::stable_sort(column.begin(), column.end(),
                     [](const ColumnLine& a, const ColumnLine& b) { return a.baseline < b.baseline; });
  return columns;
}

// Takes the mark of a continued heading off, so that all parts of a performer's songs count under
// one name. Sizes are in bytes on both sides, which cuts the UTF-8 text exactly before the mark.
std::string withoutContinued(std::string heading) {
  if (heading.size() > kContinued.size() && heading.ends_with(kContinued))
    heading.resize(heading.size() - kContinued.size());
  return heading;
}

TEST(SongbookLayout, HeadingsNeverStandAloneAndTheIndexNamesEveryPageOfAPerformer) {
  const SongTable table = generatedTable(3000);
  SongbookContentOptions contentOptions;
  contentOptions.otherHeading = utf8ToCp1251("Разное");
  const SongbookContent content = buildSongbook(table, contentOptions);
  for (const int columns : {1, 2, 3}) {
    SongbookLayoutOptions options;
    options.columns = columns;
    options.titleLines = {"Песенник", "19.12.2026"};
    const std::vector<SongbookPage> pages = layOutSongbook(content, options, EvenMeasure());
    ASSERT_GT(pages.size(), 10u);
    EXPECT_EQ(pages.front().kind, PageKind::Title);

    std::map<std::string, std::set<int>> pagesOfPerformer;
    std::map<std::string, std::string> indexed;  // performer → page list
    // Kept outside the page loop, so entries are credited to the last heading read, even one from
    // an earlier column or page.
    std::string current;
    for (const SongbookPage& page : pages) {
      // The pages lie in one vector, so the distance from its start is the index. Numbers begin at
      // 1 and include the title page.
      EXPECT_EQ(page.number, &page - pages.data() + 1);
      if (page.kind == PageKind::Title) continue;
      // The page number closes every page but the title page.
      EXPECT_EQ(page.texts.back().utf8, std::to_string(page.number));
      bool first = true;
      for (const auto& column : columnsOf(page, options)) {
        for (std::size_t i = 0; i < column.size(); ++i) {
          const PlacedText& text = *column[i].text;
          if (page.kind == PageKind::Index) {
            if (text.bold || i + 1 >= column.size()) continue;
            // An index entry: a name and, on its line, its pages.
            if (column[i + 1].baseline == column[i].baseline) indexed[text.utf8] = column[i + 1].text->utf8, ++i;
            continue;
          }
          if (text.bold) {
            // A heading with nothing under it in its column stands alone at the column's foot.
            EXPECT_LT(i + 1, column.size()) << "alone at the foot of page " << page.number << ": " << text.utf8;
            // A long heading wraps onto more lines.
            const bool goesOn = i > 0 && column[i - 1].text->bold;
            // A heading broken into "Исполнитель 42" and "(продолжение)" is joined again with a
            // space. Only when no bold line follows is it complete, and only then can the mark be
            // removed and the name compared.
            current = goesOn ? current + " " + text.utf8 : text.utf8;
            if (i + 1 < column.size() && column[i + 1].text->bold) continue;
            current = withoutContinued(current);
            if (first) {
              EXPECT_EQ(current, page.firstHeading) << page.number;
            }
          }
          // Repeated songs on a page add nothing to the set, and its ascending order is what the
          // folding into ranges below needs.
          pagesOfPerformer[current].insert(page.number);
          first = false;
        }
      }
    }
    EXPECT_FALSE(indexed.empty());
    for (const auto& [performer, onPages] : pagesOfPerformer) {
      std::string expected;
      // Folds consecutive pages into ranges. For 3, 4, 5 and 8 the inner loop carries last from 3
      // to 5 and stops at 8, giving "3–5"; the next round adds ", 8".
      for (auto it = onPages.begin(); it != onPages.end();) {
        int last = *it;
        const int from = last;
        while (++it != onPages.end() && *it == last + 1) last = *it;
        expected +=
            (expected.empty() ? "" : ", ") + std::to_string(from) + (last > from ? "–" + std::to_string(last) : "");
      }
      // A performer absent from the index yields an empty string here and so shows up as a
      // mismatch.
      EXPECT_EQ(indexed[performer], expected) << performer << " in " << columns << " column(s)";
    }
  }
}

TEST(SongbookLayout, TheTitlePageAndARunningHeadOfTheFirstAndLastHeading) {
  const SongTable table = test::bookTable({{"a.kar", "ABBA - Mamma Mia", "", ""}, {"b.kar", "Кино - Кукушка", "", ""}});
  SongbookLayoutOptions options;
  options.titleLines = {"Мой песенник", "19.12.2026", "Песен: 2"};
  const std::vector<SongbookPage> pages = layOutSongbook(buildSongbook(table, {}), options, EvenMeasure());
  // Stops the test on a wrong count, because the pages are indexed directly below.
  ASSERT_EQ(pages.size(), 3u);  // the title, the songs, the index
  std::vector<std::string> title;
  for (const PlacedText& text : pages[0].texts) title.push_back(text.utf8);
  EXPECT_EQ(title, (std::vector<std::string>{"Мой песенник", "19.12.2026", "Песен: 2"}));
  EXPECT_TRUE(pages[0].texts[0].bold);
  EXPECT_EQ(pages[1].firstHeading, "ABBA");
  EXPECT_EQ(pages[1].lastHeading, "Кино");
  const auto has = [](const SongbookPage& page, std::string_view text) {
    return std::any_of(page.texts.begin(), page.texts.end(), [&](const PlacedText& t) { return t.utf8 == text; });
  };
  EXPECT_TRUE(has(pages[1], "ABBA — Кино"));
  EXPECT_EQ(pages[2].kind, PageKind::Index);
  EXPECT_TRUE(has(pages[2], "Указатель исполнителей"));

  // The same book that filled three pages is now cut off after two.
  options.pageLimit = 2;
  EXPECT_EQ(layOutSongbook(buildSongbook(table, {}), options, EvenMeasure()).size(), 2u) << "a preview has no index";
}

TEST(SongbookLayout, ALongTitleWrapsInsideItsColumnAndKeepsItsNumbersOnTheRight) {
  const std::string word(60, 'x');
  const SongTable table = test::bookTable({{"a.kar", "P - " + word + " end", "", ""}});
  SongbookLayoutOptions options;
  options.columns = 3;
  const std::vector<SongbookPage> pages = layOutSongbook(buildSongbook(table, {}), options, EvenMeasure());
  const PageGeometry& g = options.page;
  // The 28 is two gaps of 14 between three columns.
  const double columnWidth = (g.width - 2 * g.margin - 28) / 3;
  int lines = 0;
  for (const PlacedText& text : pages[1].texts) {
    // Leaves only the lines of the song itself: bold headings, the running head and the page
    // number are passed over.
    if (text.bold || text.baseline <= g.margin + 10 || text.baseline > g.height - g.margin) continue;
    ++lines;
    EXPECT_LE(text.x + EvenMeasure().width(text.utf8, false, text.size), g.margin + columnWidth + 0.01) << text.utf8;
    if (text.utf8 == "1") {
      // The number is aligned by its right edge, so its width is added before comparing with the
      // edge of the first column.
      EXPECT_NEAR(text.x + EvenMeasure().width("1", false, text.size), g.margin + columnWidth, 0.01);
    }
  }
  // Placed texts are counted, not rows: a piece of the title and the number beside it make two.
  EXPECT_GE(lines, 4) << "the word is cut between characters and the number stands beside it";
}

}  // namespace
}  // namespace melvorin
