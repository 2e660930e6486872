/*
 * Feeds byte strings to extractTexts() and compares the four texts it finds, then checks how
 * buildRow() places such texts in a song row. The heads come mainly from MidiHeadBuilder; a few
 * are literal bytes or get bytes added after build(), for layouts that break off at a chosen
 * point. A table of cases drives the parameterized test, while single tests probe the character
 * set byte by byte and read two karaoke files from the fixtures folder. Heads and expected texts
 * are Windows-1251, so Cyrillic literals pass through cp1251() first.
 */
#include "scan/extractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "scan/midi_head_builder.h"
#include "support/test_names.h"

namespace melvorin {

// Failures show the texts, in UTF-8.
static void PrintTo(const ExtractedTexts& texts, std::ostream* out) {
  *out << "{\"" << cp1251ToUtf8(texts.title) << "\", \"" << cp1251ToUtf8(texts.wordsAuthor) << "\", \""
       << cp1251ToUtf8(texts.composer) << "\", \"" << cp1251ToUtf8(texts.madeBy) << "\"}";
}

namespace {

using test::MidiHeadBuilder;
using namespace std::string_literals;

// The credit lines the extractor knows.
const std::string kKarMaker = "Created with KarMaker: support@kar-maker.info";
// The cases depend on the lengths of both lines: the KarMaker line has 45 characters and this one
// 24, so one further character gives the 46 and the 25 in the case names.
const std::string kMakedBy = "maked by kar@example.net";

std::string cp1251(std::string_view utf8) { return utf8ToCp1251(utf8); }

// The head of a file of the tagged-line convention, up to its title lines.
MidiHeadBuilder softKaraoke() {
  // Returned with its second track still open, so that a case can append its own lines before
  // build() adds the end-of-track event.
  MidiHeadBuilder head;
  // This track name is one of those that give no title, and "Words" comes after it. Together they
  // keep the plain text runs out of the columns: with nothing appended, all four texts are empty.
  head.trackName("Soft Karaoke").text("@KMIDI KARAOKE FILE").text("@V0100").nextTrack().trackName("Words");
  // Where there is a language tag, "@T" lines count only after it, so it has to precede the lines
  // the cases append.
  head.text("@LENGL");
  return head;
}

struct ExtractCase {
  const char* name;
  std::string head;
  ExtractedTexts expected;
};

void PrintTo(const ExtractCase& c, std::ostream* out) { *out << c.name; }

// The fallback counts runs of text characters, and the event start FF is itself one ("я" in
// Windows-1251). So the track name is run 2, the FF of the next event run 3, the first text run 4,
// and the second and third texts are runs 6 and 8. In "Hello<x" the "<" makes "x" run 3, which
// moves Author to 5, Composer to 7 and Maker to 9; runs 4, 6 and 8 are then single FF bytes, too
// short to be kept.
std::vector<ExtractCase> extractCases() {
  // Leaves eight bytes before the limit: FF 03 10 take three and "ABCDE" the other five. The
  // letters need a literal of their own, because a hex escape takes in every hex digit after it
  // and would swallow "ABCDEF". The s suffix keeps the zero byte inside that literal.
  const std::string longHeadStart(kHeadSize - 8, '\0');
  // The shortest "@T" texts kept are three characters for title and words author, four for
  // composer and five for the last column: "Efg" and "Hijk" are one short, "Efgh" and "Hijkl" just
  // fit. A lone "@T" title is cut at its first FF, so "Дорогая песня" gives "Дорога". An "@I" text
  // counts only with another "@I" behind it, so three lines fill two columns. That closing marker
  // must end before the last byte of the head: "@I" at the very end gives nothing, "@I." does.
  return {
      {"track name and three texts",
       MidiHeadBuilder().trackName("Title").text("Author").text("Composer").text("Maker").build(),
       {"Title", "Author", "Composer", "Maker"}},
      {"no track-name event", MidiHeadBuilder().text("Title").text("Author").build(), {}},
      {"empty head", "", {}},
      {"head ending inside the track name", "\xFF\x03\x05Tit", {"Tit", "", "", ""}},
      {"head ending right after FF 03", "\xFF\x03", {}},
      {"bytes past the head size never examined",
       longHeadStart + "\xFF\x03\x10" + "ABCDEFGHIJKLMNOP\0\xFF\x01\x06"s + "Author",
       {"ABCDE", "", "", ""}},
      {"two-character words author dropped",
       MidiHeadBuilder().trackName("Song").text("95").text("Composer").text("Maker").build(),
       {"Song", "", "Composer", "Maker"}},
      {"one-character words author dropped",
       MidiHeadBuilder().trackName("Song").text("7").text("Composer").text("Maker").build(),
       {"Song", "", "Composer", "Maker"}},
      {"length rules of the fallback apply to run texts too",
       MidiHeadBuilder().trackName("Song").text("95").text("Com").text("Ivan").build(),
       {"Song", "", "", ""}},
      {"character outside the set shifts the runs",
       MidiHeadBuilder().trackName("Hello<x").text("Author").text("Composer").text("Maker").build(),
       {"Hello", "", "", ""}},
      {"Cyrillic track name with ya",
       MidiHeadBuilder().trackName(cp1251("Моя песня")).text(cp1251("Автор")).build(),
       {cp1251("Моя песня"), cp1251("Автор"), "", ""}},

      {"KarMaker line as run 4",
       MidiHeadBuilder().trackName("Song").text(kKarMaker).text("Composer").text("Maker").build(),
       {"Song", "", "Composer", kKarMaker}},
      {"KarMaker line as run 6",
       MidiHeadBuilder().trackName("Song").text("Author").text(kKarMaker).text("Maker").build(),
       {"Song", "Author", "", kKarMaker}},
      {"KarMaker line with a stray character before its last as run 4",
       MidiHeadBuilder().trackName("Song").text(kKarMaker.substr(0, 44) + "xo").build(),
       {"Song", "", "", kKarMaker}},
      {"KarMaker line with a stray character before its last as run 6",
       MidiHeadBuilder().trackName("Song").text("Author").text(kKarMaker.substr(0, 44) + "xo").build(),
       {"Song", "Author", "", kKarMaker}},
      {"KarMaker line with a stray character before its last as run 8",
       MidiHeadBuilder().trackName("Song").text("Author").text("Composer").text(kKarMaker.substr(0, 44) + "xo").build(),
       {"Song", "Author", "Composer", kKarMaker}},
      {"KarMaker line and one further character keeps all 46",
       MidiHeadBuilder().trackName("Song").text("Author").text("Composer").text(kKarMaker + "!").build(),
       {"Song", "Author", "Composer", kKarMaker + "!"}},
      {"KarMaker line and two further characters is cut to the line",
       MidiHeadBuilder().trackName("Song").text("Author").text("Composer").text(kKarMaker + " 2").build(),
       {"Song", "Author", "Composer", kKarMaker}},
      {"second tool's line and one further character keeps all 25",
       MidiHeadBuilder().trackName("Song").text("Author").text("Composer").text(kMakedBy + "!").build(),
       {"Song", "Author", "Composer", kMakedBy + "!"}},
      {"second tool's line and further characters is cut to the line",
       MidiHeadBuilder().trackName("Song").text("Author").text("Composer").text(kMakedBy + " v2").build(),
       {"Song", "Author", "Composer", kMakedBy}},

      {"no-title name, no Words: runs stay",
       MidiHeadBuilder().trackName("untitled").text("Author").text("Composer").text("Maker").build(),
       {"", "Author", "Composer", "Maker"}},
      {"no-title name, no Words, one @T: words author and composer cleared",
       MidiHeadBuilder().trackName("untitled").text("Author").text("Composer").text("Maker").text("@TSong").build(),
       {"Song", "", "", "Maker"}},
      {"no-title names compare case-sensitively",
       MidiHeadBuilder().trackName("soft karaoke").text("Author").build(),
       {"soft karaoke", "Author", "", ""}},
      {"no-title name with Words and no markers", softKaraoke().build(), {}},
      {"Words compared case-sensitively",
       MidiHeadBuilder().trackName("Soft Karaoke").text("Author").text("Composer").text("words").build(),
       {"", "Author", "Composer", "words"}},

      {"one @T", softKaraoke().text("@TSong title").build(), {"Song title", "", "", ""}},
      {"two @T: title and performer",
       softKaraoke().text("@TSong title").text("@TPerformer").build(),
       {"Song title", "Performer", "", ""}},
      {"three @T",
       softKaraoke().text("@TSong title").text("@TPerformer").text("@TSomebody").build(),
       {"Song title", "Performer", "Somebody", ""}},
      {"four @T",
       softKaraoke().text("@TSong title").text("@TPerformer").text("@TSomebody").text("@TMaker name").build(),
       {"Song title", "Performer", "Somebody", "Maker name"}},
      {"four @T with short texts dropped by the length rules",
       softKaraoke().text("@TAb").text("@TCd").text("@TEfg").text("@THijk").build(),
       {}},
      {"four @T with texts just long enough",
       softKaraoke().text("@TAbc").text("@TCde").text("@TEfgh").text("@THijkl").build(),
       {"Abc", "Cde", "Efgh", "Hijkl"}},
      {"@T before the language tag not counted",
       MidiHeadBuilder().trackName("Soft Karaoke").text("@TEarly").text("Words").text("@LENGL").text("@TSong").build(),
       {"Song", "", "", ""}},
      {"@T without a language tag counted",
       MidiHeadBuilder().trackName("Soft Karaoke").text("Words").text("@TSong").build(),
       {"Song", "", "", ""}},
      {"single @T title ends before ya",
       softKaraoke().text(cp1251("@TДорогая песня")).build(),
       {cp1251("Дорога"), "", "", ""}},
      {"single @T title without a following event", softKaraoke().build() + "@TSong", {}},
      {"a title ending in i keeps it", softKaraoke().text("@TAlibi").build(), {"Alibi", "", "", ""}},
      {"third @T text runs up to and including the event start",
       softKaraoke().text("@TSong title").text("@TPerformer").text(cp1251("@TДорогая")).build(),
       {"Song title", "Performer", cp1251("Дорогая"), ""}},
      {"fourth @T text runs up to and including the event start",
       softKaraoke().text("@TSong title").text("@TPerformer").text("@TSomebody").text(cp1251("@TЗемля")).build(),
       {"Song title", "Performer", "Somebody", cp1251("Земля")}},
      {"third @T text ending in i keeps it",
       softKaraoke().text("@TSong title").text("@TPerformer").text("@TAlibi").build(),
       {"Song title", "Performer", "Alibi", ""}},
      {"event start before the cut goes too",
       softKaraoke().text("@TSong\xFF\x01").text("@TPerformer").build(),
       {"Song", "Performer", "", ""}},

      {"@I lines fill title and words author",
       softKaraoke().text("@IFirst line").text("@ISecond line").text("@IThird").build(),
       {"First line", "Second line", "", ""}},
      {"@I lines fill the words author after one @T",
       softKaraoke().text("@IFirst line").text("@ISecond line").text("@IThird").text("@TSong").build(),
       {"Song", "Second line", "", ""}},
      {"@I texts trimmed", softKaraoke().text("@I  First line ").text("@I").build(), {"First line", "", "", ""}},
      {"@I texts trimmed of control characters too",
       softKaraoke()
           .text("@I\x01\x02"
                 "First line\x1F")
           .text("@I")
           .build(),
       {"First line", "", "", ""}},
      {"@I texts counted untrimmed after the cut",
       softKaraoke().text("@Iab <cd").text("@Ief <gh").text("@I").build(),
       {"ab ", "ef ", "", ""}},
      {"@I before the language tag counted",
       MidiHeadBuilder().trackName("Soft Karaoke").text("@IFirst line").text("Words").text("@LENGL").text("@I").build(),
       {"First line", "", "", ""}},
      {"@I pair ending at the last byte not examined", softKaraoke().text("@IFirst line").build() + "@I", {}},
      {"@I pair ending before the last byte examined",
       softKaraoke().text("@IFirst line").build() + "@I.",
       {"First line", "", "", ""}},
  };
}

class ExtractTextsTest : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractTextsTest, FindsTheTexts) { EXPECT_EQ(extractTexts(GetParam().head), GetParam().expected); }

// GoogleTest accepts parameter names of letters, digits and underscores only and refuses
// duplicates, so the case names must still differ once CaseName() has made test names of them.
INSTANTIATE_TEST_SUITE_P(Heads, ExtractTextsTest, testing::ValuesIn(extractCases()), test::CaseName());

TEST(ExtractTextsTest, EveryNoTitleNameGivesAnEmptyTitle) {
  // The head has neither "Words" nor an "@T" line, so nothing fills the title that such a name
  // leaves empty.
  for (const char* name : {"Soft Karaoke", "Soft karaoke", "Soft Kara", "Soft kara", "untitled"}) {
    EXPECT_EQ(extractTexts(MidiHeadBuilder().trackName(name).text("Author").build()).title, "") << name;
  }
}

// A byte is a text character when it does not end a track name standing between "ab" and "cd".
bool isTextCharacter(unsigned char byte) {
  // A byte outside the set ends the run after "ab", so the title cannot equal the five-byte name.
  // Appending a single char keeps a zero byte in the name too.
  const std::string name = std::string("ab") + static_cast<char>(byte) + "cd";
  return extractTexts(MidiHeadBuilder().trackName(name).build()).title == name;
}

TEST(ExtractTextsTest, TextCharacterSetHas152Members) {
  int members = 0;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte) members += isTextCharacter(static_cast<unsigned char>(byte));
  EXPECT_EQ(members, 152);
  for (unsigned char in : {'\xFF', '\xB8', '\xA8', '\xE0', '\xC0', ' ', '\\', '"', '\'', '|', '`', '@'}) {
    EXPECT_TRUE(isTextCharacter(in)) << int{in};
  }
  // The total alone would not notice one byte taking the place of another, so bytes on both sides
  // of the set are named as well.
  for (unsigned char out : {'\x00', '\x1F', '\x7F', '$', '^', '~', '<', '>', '[', ']', '{', '}', '\x98', '\xB9'}) {
    EXPECT_FALSE(isTextCharacter(out)) << int{out};
  }
}

std::string readHead(const char* fileName) {
  std::ifstream file(std::filesystem::path(MELVORIN_FIXTURES_DIR) / fileName, std::ios::binary);
  std::string head(std::istreambuf_iterator<char>(file), {});
  // The file must be longer than the part extractTexts() examines, so that the limit takes effect.
  // A file that cannot be opened gives an empty string and fails here. ASSERT macros need a
  // function returning void, hence EXPECT.
  EXPECT_GT(head.size(), kHeadSize) << fileName;
  return head;
}

TEST(ExtractTextsTest, RealFiles) {
  // Title from the one "@T" line; the words-author column from the text after the second "@I" marker.
  EXPECT_EQ(extractTexts(readHead("twinkle.kar")),
            (ExtractedTexts{"Twinkle, Twinkle, Little Star", "Created by MMA. Input filename: twinkle.mma", "", ""}));
  // Four "@T" lines after a language tag that is not "@LENGL".
  EXPECT_EQ(extractTexts(readHead("Negra_Sombra.kar")),
            (ExtractedTexts{"Negra Sombra", "Music: Xoan Montes (1840-1899)", "Lyrics: Rosalia de Castro (1837-1885)",
                            "Sequence and score: Lalus fecit edition 2013 (CC-by-nc-sa)"}));
}

// The time stamp as the date text, so that the row shows which time reached it.
class SecondsDateTimeTexts final : public DateTimeTexts {
 public:
  std::string date(std::time_t time) const override { return std::to_string(time); }
  // The "t" tells this cell from the date cell, which would otherwise hold the same digits and
  // hide a swap.
  std::string time(std::time_t time) const override { return std::to_string(time) + "t"; }
};

TEST(BuildRowTest, FillsEveryColumnButTheNumber) {
  // The size is above 4294967295, so a 32-bit step on its way to the cell would show 705032704
  // instead.
  const DirectoryEntry entry{cp1251("Песня.kar"), 5000000000ULL, 1700000000};
  const SongRow row = buildRow("/music/kar", entry, MidiHeadBuilder().trackName("Title").text("Author").build(),
                               SecondsDateTimeTexts());
  const RowCells expected = {"", cp1251("Песня.kar"), "/music/kar/", "Title",      "Author", "",
                             "", "5000000000",        "1700000000",  "1700000000t"};
  EXPECT_EQ(row.cells, expected);
}

TEST(BuildRowTest, HeadWithoutTextsStillGivesTheFileColumns) {
  // There is no FF 03 event in this text, so the four text cells stay empty, while a size and a
  // time of zero are still written as digits, not left blank.
  const SongRow row = buildRow("/x", {"a.kar", 0, 0}, "not a MIDI file", SecondsDateTimeTexts());
  const RowCells expected = {"", "a.kar", "/x/", "", "", "", "", "0", "0", "0t"};
  EXPECT_EQ(row.cells, expected);
}

}  // namespace
}  // namespace melvorin
