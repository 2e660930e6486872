#include "scan/extractor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/cp1251.h"

namespace melvorin {
namespace {

// Credit lines that authoring tools leave in a file's texts: recognised and stored in the "made by" column.
constexpr std::string_view kKarMakerLine = "Created with KarMaker: support@kar-maker.info";
static_assert(kKarMakerLine.size() == 45);
constexpr std::string_view kMakedByLine = "maked by kar@example.net";
static_assert(kMakedByLine.size() == 24);

constexpr std::array<std::string_view, 5> kNoTitleNames = {"Soft Karaoke", "Soft karaoke", "Soft Kara", "Soft kara",
                                                           "untitled"};

constexpr char kEventStart = '\xFF';  // also the letter "я"
constexpr std::string_view kTrackNameEvent = "\xFF\x03";

// The characters that may stand inside a text; written in UTF-8 here, the head is Windows-1251.
constexpr std::string_view kTextCharactersUtf8 =
    "1234567890*_-+@`\";: ёЁ!?#%&()=|\\qwertyuiop;lkjhgfdsazxcvbnm,.йцукенгшщзхъэждлорпавыфячсмитьбю"
    "QWERTYUIOPLKJHGFDSAZXCVBNM/ЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ'";

using CharacterSet = std::array<bool, 256>;

const CharacterSet& textCharacters() {
  static const CharacterSet set = [] {
    CharacterSet members{};
    for (char c : utf8ToCp1251(kTextCharactersUtf8)) members[static_cast<unsigned char>(c)] = true;
    return members;
  }();
  return set;
}

bool isNoTitleName(std::string_view text) {
  return std::find(kNoTitleNames.begin(), kNoTitleNames.end(), text) != kNoTitleNames.end();
}

// Copy(text, from, count) with a 1-based start: empty for a count below 1 or a start past the end.
std::string_view copy(std::string_view text, long from, long count) {
  if (count < 1 || from > static_cast<long>(text.size())) return {};
  const long start = std::max(from, 1L) - 1;
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

// From a 0-based index up to the character before the next event start; empty when none follows.
std::string_view textBeforeNextEvent(std::string_view head, std::size_t from) {
  if (from >= head.size()) return {};
  const std::size_t end = head.find(kEventStart, from);
  return end == std::string_view::npos ? std::string_view{} : head.substr(from, end - from);
}

// The characters from the 2nd up to and including the first event start; empty when there is none.
std::string_view secondUpToEventStart(std::string_view text) {
  const std::size_t end = text.find(kEventStart);
  return end == std::string_view::npos ? std::string_view{} : text.substr(1, end);
}

std::string_view trimmed(std::string_view text) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Cuts the text at its first character outside the set; an event start right before the cut goes too.
std::string_view cleaned(std::string_view text, const CharacterSet& set) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (set[static_cast<unsigned char>(text[i])]) continue;
    const bool eventStartBefore = i > 0 && text[i - 1] == kEventStart;
    return text.substr(0, eventStartBefore ? i - 1 : i);
  }
  return text;
}

using TextRuns = std::array<std::string_view, 8>;

// Cuts the eight runs that follow the track-name event at `start` (its FF byte); see the comment in
// extractTexts. Returns where the cutting stopped.
std::size_t cutTextRuns(std::string_view bytes, std::size_t start, TextRuns& runs) {
  const CharacterSet& set = textCharacters();
  for (std::string_view& run : runs) {
    std::size_t cur = start + 1;
    while (cur < bytes.size() && set[static_cast<unsigned char>(bytes[cur])]) ++cur;
    if (start + 1 < bytes.size()) run = bytes.substr(start + 1, cur - start - 1);
    // The character right after the one that ended the run (an event's length byte) is skipped unseen.
    start = cur + 1;
  }
  return start;
}

TextRuns textRuns(std::string_view head) {
  TextRuns runs{};
  const std::size_t start = head.find(kTrackNameEvent);
  if (start != std::string_view::npos) cutTextRuns(head, start, runs);
  return runs;
}

// A text with its second-to-last character removed, compared without building it.
class WithoutSecondToLast {
 public:
  explicit WithoutSecondToLast(std::string_view text) : text_(text) {}

  bool startsWith(std::string_view prefix) const {
    if (text_.size() < 2) return text_.starts_with(prefix);
    const std::string_view front = text_.substr(0, text_.size() - 2);
    if (prefix.size() <= front.size()) return front.starts_with(prefix);
    return prefix.size() == front.size() + 1 && prefix.starts_with(front) && prefix.back() == text_.back();
  }
  bool equals(std::string_view other) const { return size() == other.size() && startsWith(other); }

 private:
  std::size_t size() const { return text_.size() < 2 ? text_.size() : text_.size() - 1; }
  std::string_view text_;
};

// Moves a recognised credit line of runs 4, 6 or 8 into run 8, the "made by" text.
void placeCreditLine(TextRuns& runs) {
  std::string_view& run4 = runs[3];
  std::string_view& run6 = runs[5];
  std::string_view& run8 = runs[7];
  if (run4 == kKarMakerLine) run8 = std::exchange(run4, {});
  if (run6 == kKarMakerLine) run8 = std::exchange(run6, {});
  if (WithoutSecondToLast(run4).equals(kKarMakerLine)) {
    run8 = kKarMakerLine;
    run4 = {};
  }
  if (WithoutSecondToLast(run6).equals(kKarMakerLine)) {
    run8 = kKarMakerLine;
    run6 = {};
  }
  // A line followed by two or more characters is cut back to the line; after only one, the character
  // removed is the line's own last one, so the text stays whole.
  const WithoutSecondToLast last(run8);
  if (last.startsWith(kKarMakerLine)) {
    run8 = kKarMakerLine;
  } else if (last.startsWith(kMakedByLine)) {
    run8 = kMakedByLine;
  }
}

// 1-based positions of the "@T" markers after the language tag (their count and the first three) and
// of the first three "@I" markers; 0 where there is none.
struct MarkerPositions {
  int titleCount = 0;
  std::array<long, 3> title{};
  std::array<long, 3> info{};
};

MarkerPositions findMarkers(std::string_view head) {
  const std::size_t languageTag = head.find("@LENGL");
  const long languageTagPosition = languageTag == std::string_view::npos ? 0 : static_cast<long>(languageTag) + 1;
  MarkerPositions markers;
  int infoCount = 0;
  // A pair ending at the last character is not examined.
  const char* const begin = head.data();
  const char* const last = begin + (head.size() < 2 ? 0 : head.size() - 2);
  for (const char* at = begin; at < last; ++at) {
    at = static_cast<const char*>(std::memchr(at, '@', static_cast<std::size_t>(last - at)));
    if (at == nullptr) break;
    const long position = at - begin + 1;
    if (at[1] == 'T' && position + 1 > languageTagPosition) {
      if (markers.titleCount < 3) markers.title[markers.titleCount] = position;
      ++markers.titleCount;
    } else if (at[1] == 'I' && infoCount < 3) {
      markers.info[infoCount++] = position;
    }
  }
  return markers;
}

// The text between two markers, less the four bytes that separate an event from the next one.
std::string_view betweenMarkers(std::string_view head, long first, long second) {
  return copy(head, first + 2, second - first - 6);
}

bool trimmedShorterThan(std::string_view text, std::size_t length) { return trimmed(text).size() < length; }

// Fills empty title or words-author columns from the "@T" and "@I" lines of the tagged-line convention.
void applyMarkerFallback(std::string_view head, std::array<std::string_view, 4>& columns, const CharacterSet& set) {
  std::string_view& title = columns[0];
  std::string_view& wordsAuthor = columns[1];
  std::string_view& composer = columns[2];
  std::string_view& madeBy = columns[3];
  const MarkerPositions markers = findMarkers(head);
  const auto [t1, t2, t3] = markers.title;
  if (markers.titleCount == 1) {
    title = textBeforeNextEvent(head, static_cast<std::size_t>(t1) + 1);
    wordsAuthor = {};
    composer = {};
  } else if (markers.titleCount == 2) {
    // Title, then performer: the second text runs to the next event like a single one.
    title = betweenMarkers(head, t1, t2);
    wordsAuthor = textBeforeNextEvent(head, static_cast<std::size_t>(t2) + 1);
    composer = {};
  } else if (markers.titleCount >= 3) {
    title = betweenMarkers(head, t1, t2);
    wordsAuthor = betweenMarkers(head, t2, t3);
    std::string_view rest = head.substr(static_cast<std::size_t>(t3));
    composer = secondUpToEventStart(rest);
    if (markers.titleCount >= 4) {
      const std::size_t eventStart = rest.find(kEventStart);
      const std::size_t f = eventStart == std::string_view::npos ? 0 : eventStart + 1;
      rest.remove_prefix(std::min(f + 3, rest.size()));
      madeBy = secondUpToEventStart(rest);
    }
  }
  for (std::string_view& column : columns) column = cleaned(column, set);
  if (trimmedShorterThan(title, 3)) title = {};
  if (trimmedShorterThan(wordsAuthor, 3)) wordsAuthor = {};
  if (trimmedShorterThan(composer, 4)) composer = {};
  if (trimmedShorterThan(madeBy, 5)) madeBy = {};

  const auto [i1, i2, i3] = markers.info;
  if (title.empty()) title = cleaned(trimmed(betweenMarkers(head, i1, i2)), set);
  if (wordsAuthor.empty()) wordsAuthor = cleaned(trimmed(betweenMarkers(head, i2, i3)), set);
  // Counted untrimmed here: a cut text such as "ab " stays.
  if (title.size() < 3) title = {};
  if (wordsAuthor.size() < 3) wordsAuthor = {};
}

}  // namespace

// Two layouts are understood. A track-name event (FF 03) followed by text events is read as a chain of
// runs of text characters: each run ends at a character outside the set, and the character after that
// (an event's length byte) is skipped, so runs 2, 4, 6, 8 hold the texts of four consecutive events.
// Files of the tagged-line convention ("@T" title lines, "@I" information lines) fill what the runs
// leave empty.
ExtractedTexts extractTexts(std::string_view head) {
  head = head.substr(0, std::min(head.size(), kHeadSize));
  const CharacterSet& set = textCharacters();
  TextRuns runs = textRuns(head);
  placeCreditLine(runs);

  std::array<std::string_view, 4> columns{runs[1], runs[3], runs[5], runs[7]};
  if (isNoTitleName(runs[1])) {
    if (head.find("Words") != std::string_view::npos) columns = {};
  } else if (columns[1].size() == 1 || columns[1].size() == 2) {
    columns[1] = {};
  }
  if (isNoTitleName(columns[0])) columns[0] = {};

  if (columns[0].empty() || columns[1].empty()) applyMarkerFallback(head, columns, set);
  return {std::string(columns[0]), std::string(columns[1]), std::string(columns[2]), std::string(columns[3])};
}

std::size_t textRunsEnd(std::string_view bytes, std::size_t trackNameAt) {
  TextRuns runs{};
  return std::min(cutTextRuns(bytes, trackNameAt, runs), bytes.size());
}

bool isTextCharacter(char c) { return textCharacters()[static_cast<unsigned char>(c)]; }

SongRow buildRow(std::string_view folder, const DirectoryEntry& entry, std::string_view head,
                 const DateTimeTexts& dateTimeTexts) {
  const ExtractedTexts texts = extractTexts(head);
  const std::string folderText = std::string(folder) + "/";
  const std::string size = std::to_string(entry.size);
  const std::string date = dateTimeTexts.date(entry.modified);
  const std::string time = dateTimeTexts.time(entry.modified);
  return SongRow{
      RowCells{
          {}, entry.name, folderText, texts.title, texts.wordsAuthor, texts.composer, texts.madeBy, size, date, time},
      {}};
}

}  // namespace melvorin
