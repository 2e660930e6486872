/*
 * Turns grouped song entries into numbered pages of placed texts, measured in points from the top
 * left corner. Texts are wrapped into blocks of lines, and a ColumnFlow sets the blocks down
 * column by column, opening pages as it needs them. While the songs flow, it reports the indexed
 * names with their pages, and that record becomes the index at the end. The title page has to go
 * in first, since later page numbers come from the length of the page list; running heads and page
 * numbers are added last, when the headings on each page are known.
 */
#include "songbook/songbook_layout.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

constexpr double kLineFactor = 1.3;
constexpr double kGutter = 14;
constexpr double kNumberGap = 8;
// Numbers wider than this share of the column go on a line of their own under the title.
constexpr double kNumbersShareOfLine = 0.5;
constexpr std::string_view kContinued = " (продолжение)";
constexpr std::string_view kIndexTitle = "Указатель исполнителей";
constexpr std::string_view kPageRangeDash = "–";
constexpr std::string_view kHeadDash = " — ";

double lineHeight(double size) { return size * kLineFactor; }

struct Piece {
  double x = 0;  // from the column's left edge
  std::string utf8;
};

struct Line {
  std::vector<Piece> pieces;
  bool bold = false;
  double size = 10;
};

// Lines that stay together in one column where they can.
struct Block {
  std::vector<Line> lines;
  // What the running head names (UTF-8), and the name the index lists with this block's pages
  // (Windows-1251; empty for none).
  std::string label;
  std::string indexName;
  // Adds up the same line heights that place() steps by, so a block accepted by fits() is not
  // split.
  double height() const {
    double total = 0;
    for (const Line& line : lines) total += lineHeight(line.size);
    return total;
  }
};

// `at` must be the first byte of a character. Following bytes of the form 10xxxxxx are counted in,
// so a Cyrillic letter gives 2. The result is at least 1, which keeps the loop in wrap() moving.
std::size_t codePointLength(std::string_view text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
  return length;
}

class Wrapper {
 public:
  Wrapper(const TextMeasure& measure, bool bold, double size) : measure_(measure), bold_(bold), size_(size) {}

  double width(std::string_view text) const { return measure_.width(text, bold_, size_); }

  // Greedy: as many words as fit on each line; a word wider than a line is cut between characters.
  std::vector<std::string> wrap(std::string_view text, double lineWidth) const {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t space = text.find(' ', at);
      const std::string_view word =
          text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
      at = space == std::string_view::npos ? text.size() : space + 1;
      if (word.empty()) continue;
      const std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
      if (width(candidate) <= lineWidth) {
        line = candidate;
        continue;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      // If a line holds 4 letters of equal width, "ab cdefg hi" gives "ab", "cdef" and "g hi": the
      // long word is refilled character by character, and its rest stays open for the next word. A
      // word that fits on a line of its own passes through here uncut.
      for (std::size_t i = 0; i < word.size();) {
        const std::size_t length = codePointLength(word, i);
        const std::string longer = line + std::string(word.substr(i, length));
        // The first character is taken even when it is wider than the line; otherwise an empty
        // line would go out before it.
        if (!line.empty() && width(longer) > lineWidth) {
          lines.push_back(std::move(line));
          line = std::string(word.substr(i, length));
        } else {
          line = longer;
        }
        i += length;
      }
    }
    // Empty text still gives one empty line; entryBlock() relies on that when it takes
    // lines.front().
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
  }

 private:
  const TextMeasure& measure_;
  bool bold_;
  double size_;
};

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

// A title on the left, its numbers against the column's right edge.
Block entryBlock(const std::string& text, const std::string& numbers, double columnWidth, double size,
                 const TextMeasure& measure) {
  const Wrapper wrapper(measure, false, size);
  const double numbersWidth = wrapper.width(numbers);
  const bool numbersApart = numbersWidth > columnWidth * kNumbersShareOfLine;
  // In a column 248.12 points wide, numbers 30 wide leave 248.12 - 30 - 8 = 210.12 for the title.
  // Numbers wider than 124.06 go below, and the title gets the full width.
  const double titleWidth = numbersApart ? columnWidth : columnWidth - numbersWidth - kNumberGap;
  Block block;
  for (std::string& part : wrapper.wrap(text, titleWidth)) block.lines.push_back({{{0, std::move(part)}}, false, size});
  if (numbersApart) {
    // Each line is pushed to the right edge on its own. Braces evaluate from left to right, so the
    // width is taken before the text is moved away.
    for (std::string& part : wrapper.wrap(numbers, columnWidth))
      block.lines.push_back({{{columnWidth - wrapper.width(part), std::move(part)}}, false, size});
  } else {
    block.lines.front().pieces.push_back({columnWidth - numbersWidth, numbers});
  }
  return block;
}

Block headingBlock(const std::string& heading, double columnWidth, double size, const TextMeasure& measure) {
  Block block;
  for (std::string& part : Wrapper(measure, true, size).wrap(heading, columnWidth))
    block.lines.push_back({{{0, std::move(part)}}, true, size});
  return block;
}

// Pages of columns filled from the top, one block after the other.
class ColumnFlow {
 public:
  using PlacedOn = std::function<void(const std::string& indexName, int page)>;

  ColumnFlow(std::vector<SongbookPage>& pages, PageKind kind, const SongbookLayoutOptions& options, double headSize,
             double footSize, PlacedOn placedOn)
      : pages_(pages), kind_(kind), options_(options), placedOn_(std::move(placedOn)) {
    const PageGeometry& page = options.page;
    // Head and foot take one and a half lines each. On A4 with both at 8.5 points and the default
    // margin, the columns run from 42.52 + 16.575 = 59.095 down to 841.89 - 59.095 = 782.795.
    top_ = page.margin + lineHeight(headSize) * 1.5;
    bottom_ = page.height - page.margin - lineHeight(footSize) * 1.5;
    // Two columns on A4 with the default margin: (595.28 - 85.04 - 14) / 2 = 248.12. The column
    // count must be at least 1.
    columnWidth_ = (page.width - 2 * page.margin - kGutter * (options.columns - 1)) / options.columns;
  }

  double columnWidth() const { return columnWidth_; }
  // The exact comparison works because y_ is copied from top_ at a column's start, not calculated.
  bool atColumnTop() const { return started_ && y_ == top_; }
  // The small allowance keeps rounding in the summed heights from pushing out a block that just
  // fits.
  bool fits(double height) const { return started_ && y_ + height <= bottom_ + 1e-6; }
  int pageNumber() const { return started_ ? pages_.back().number : 0; }

  void startPage() {
    SongbookPage page;
    page.kind = kind_;
    page.number = static_cast<int>(pages_.size()) + 1;
    pages_.push_back(std::move(page));
    column_ = 0;
    y_ = top_;
    started_ = true;
  }

  void nextColumn() {
    // Before the first page there is no column to leave, so the count is not raised. With two
    // columns, column 0 goes to 1 on the same page, and column 1 goes to a new page, where
    // startPage() resets it to 0.
    if (!started_ || ++column_ == options_.columns) {
      startPage();
      return;
    }
    y_ = top_;
  }

  void skip(double height) {
    if (!atColumnTop()) y_ += height;
  }

  // Lines that do not fit go on in the next column: only a block taller than a whole column splits.
  void place(const Block& block) {
    for (const Line& line : block.lines) {
      // Tested once per line: a line taller than an empty column is set there all the same, so
      // this cannot open pages without end.
      if (!fits(lineHeight(line.size))) nextColumn();
      // Taken after nextColumn(), which may add a page and so move the others in memory.
      SongbookPage& page = pages_.back();
      const double left = options_.page.margin + column_ * (columnWidth_ + kGutter);
      for (const Piece& piece : line.pieces)
        page.texts.push_back({left + piece.x, y_ + line.size, piece.utf8, line.bold, line.size});
      y_ += lineHeight(line.size);
      if (!block.label.empty()) {
        if (page.firstHeading.empty()) page.firstHeading = block.label;
        page.lastHeading = block.label;
      }
      // Reported for each line, so a block split between two pages is listed on both; the set that
      // collects the pages drops repeats.
      if (!block.indexName.empty() && placedOn_) placedOn_(block.indexName, page.number);
    }
  }

 private:
  std::vector<SongbookPage>& pages_;
  PageKind kind_;
  const SongbookLayoutOptions& options_;
  PlacedOn placedOn_;
  double top_ = 0;
  double bottom_ = 0;
  double columnWidth_ = 0;
  int column_ = 0;
  double y_ = 0;
  bool started_ = false;
};

// A group's heading comes with at least its first entry; when a group goes on in a new column, its
// heading comes again, marked as continued.
void flowGroup(ColumnFlow& flow, Block heading, const std::vector<Block>& entries, double headingSize,
               const TextMeasure& measure) {
  const double gap = lineHeight(headingSize) * 0.4;
  const double firstEntry = entries.empty() ? 0 : entries.front().height();
  // Heading and first entry are tested together, so both move on when there is room for the
  // heading alone.
  if (!flow.fits(gap + heading.height() + firstEntry)) flow.nextColumn();
  flow.skip(gap);
  flow.place(heading);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The first entry was already counted with the heading; moving it on here would leave the
    // heading behind.
    if (i > 0 && !flow.fits(entries[i].height())) {
      flow.nextColumn();
      Block continued = headingBlock(heading.label + std::string(kContinued), flow.columnWidth(), headingSize, measure);
      // With the entry's label, the running head of a book by title starts from the song that goes
      // on here, not from the group's heading. No index name is needed, as the entry that follows
      // reports the page.
      continued.label = entries[i].label;
      flow.place(continued);
    }
    flow.place(entries[i]);
  }
}

// Neighbouring pages are drawn together: 2, 3, 4 and 7 give "2–4, 7". The test for a run relies on
// the set being sorted and free of repeats.
std::string pageList(const std::set<int>& pages) {
  std::vector<std::string> parts;
  for (auto it = pages.begin(); it != pages.end();) {
    const int first = *it;
    int last = first;
    while (++it != pages.end() && *it == last + 1) last = *it;
    parts.push_back(last == first ? std::to_string(first)
                                  : std::to_string(first) + std::string(kPageRangeDash) + std::to_string(last));
  }
  return joined(parts, ", ");
}

void addTitlePage(std::vector<SongbookPage>& pages, const SongbookLayoutOptions& options, const TextMeasure& measure) {
  SongbookPage page;
  page.kind = PageKind::Title;
  page.number = 1;
  const PageGeometry& geometry = options.page;
  double y = geometry.height * 0.35;
  for (std::size_t i = 0; i < options.titleLines.size(); ++i) {
    const bool caption = i == 0;
    const double size = options.fontSize * (caption ? 2.4 : 1.2);
    for (std::string& line :
         Wrapper(measure, caption, size).wrap(options.titleLines[i], geometry.width - 2 * geometry.margin)) {
      const double width = measure.width(line, caption, size);
      page.texts.push_back({(geometry.width - width) / 2, y + size, std::move(line), caption, size});
      y += lineHeight(size);
    }
    if (caption) y += lineHeight(options.fontSize);
  }
  pages.push_back(std::move(page));
}

// The running head names the first and last heading of the page; the foot its number.
void addHeadsAndNumbers(std::vector<SongbookPage>& pages, const SongbookLayoutOptions& options, double headSize,
                        double footSize, const TextMeasure& measure) {
  const PageGeometry& geometry = options.page;
  for (SongbookPage& page : pages) {
    if (page.kind == PageKind::Title) continue;
    if (page.kind == PageKind::Songs && !page.firstHeading.empty()) {
      std::string head = page.firstHeading;
      if (page.lastHeading != page.firstHeading) head += std::string(kHeadDash) + page.lastHeading;
      const double width = measure.width(head, false, headSize);
      page.texts.push_back(
          {(geometry.width - width) / 2, geometry.margin + headSize, std::move(head), false, headSize});
    }
    std::string number = std::to_string(page.number);
    const double width = measure.width(number, false, footSize);
    // The number stands inside the bottom margin, below the columns: its baseline on A4 with a
    // foot size of 8.5 and the default margin is 841.89 - 42.52 + 8.5 = 807.87.
    page.texts.push_back({(geometry.width - width) / 2, geometry.height - geometry.margin + footSize, std::move(number),
                          false, footSize});
  }
}

}  // namespace

PageGeometry pageGeometry(PaperSize paper) {
  constexpr double kPointsPerMillimetre = 72.0 / 25.4;
  switch (paper) {
    case PaperSize::A5:
      return {148 * kPointsPerMillimetre, 210 * kPointsPerMillimetre, 12 * kPointsPerMillimetre};
    case PaperSize::Letter:
      return {612, 792, 15 * kPointsPerMillimetre};
    case PaperSize::A4:
      break;
  }
  return {};
}

std::vector<SongbookPage> layOutSongbook(const SongbookContent& content, const SongbookLayoutOptions& requested,
                                         const TextMeasure& measure) {
  SongbookLayoutOptions options = requested;
  // ColumnFlow divides by this count and ends a page when its column number equals it, so 0 must
  // not get through. The flows keep a reference to this copy, which has to outlive them.
  options.columns = std::clamp(options.columns, 1, 3);
  const double size = options.fontSize;
  const double headingSize = size * 1.15;
  const double headSize = size * 0.85;
  const double footSize = size * 0.85;
  std::vector<SongbookPage> pages;
  addTitlePage(pages, options, measure);

  // The index: what a reader looks up (the performers) and the pages where their songs stand.
  std::map<std::string, std::pair<std::string, std::set<int>>> index;  // collation key → (name, pages)
  const auto placedOn = [&](const std::string& nameCp1251, int page) {
    // Names with the same collation key share one entry, shown in the spelling met first. The
    // map's order by key becomes the order of the index.
    auto& [name, onPages] = index[collationKey(nameCp1251, content.alphabets)];
    if (name.empty()) name = cp1251ToUtf8(nameCp1251);
    onPages.insert(page);
  };

  ColumnFlow songs(pages, PageKind::Songs, options, headSize, footSize, placedOn);
  songs.startPage();
  // Asks for more pages than the limit, because a page is known to be finished only once the next
  // has begun. With a limit of 2, the loop stops after the group that opens page 3, and the
  // surplus is cut off below.
  const auto enoughPages = [&] { return options.pageLimit > 0 && static_cast<int>(pages.size()) > options.pageLimit; };
  for (const SongbookGroup& group : content.groups) {
    if (enoughPages()) break;
    const bool byPerformer = content.order == SongbookOrder::ByPerformer;
    Block heading = headingBlock(cp1251ToUtf8(group.heading), songs.columnWidth(), headingSize, measure);
    heading.label = cp1251ToUtf8(group.heading);
    if (byPerformer) heading.indexName = group.heading;
    std::vector<Block> entries;
    for (const SongbookEntry& entry : group.entries) {
      std::string text = cp1251ToUtf8(entry.title);
      if (!byPerformer && !entry.performer.empty()) text += std::string(kHeadDash) + cp1251ToUtf8(entry.performer);
      Block block = entryBlock(text, joined(entry.numbers, ", "), songs.columnWidth(), size, measure);
      block.label = byPerformer ? heading.label : cp1251ToUtf8(entry.title);
      // In a book by title the index still lists performers, here taken from the entry; place()
      // reports nothing for an empty one.
      block.indexName = byPerformer ? group.heading : entry.performer;
      entries.push_back(std::move(block));
    }
    flowGroup(songs, std::move(heading), entries, headingSize, measure);
  }

  if (enoughPages()) {
    pages.resize(static_cast<std::size_t>(options.pageLimit));
  } else if (!index.empty() && options.pageLimit == 0) {
    // A flow of its own starts the index on a fresh page. It has no callback, so placing the
    // entries cannot change the map being walked.
    ColumnFlow indexFlow(pages, PageKind::Index, options, headSize, footSize, nullptr);
    indexFlow.startPage();
    indexFlow.place(headingBlock(std::string(kIndexTitle), indexFlow.columnWidth(), headingSize, measure));
    indexFlow.skip(lineHeight(size) * 0.5);
    for (const auto& [key, named] : index)
      indexFlow.place(entryBlock(named.first, pageList(named.second), indexFlow.columnWidth(), size, measure));
  }
  addHeadsAndNumbers(pages, options, headSize, footSize, measure);
  return pages;
}

}  // namespace melvorin
