/*
 * Checks that new header texts written into a karaoke file leave it well formed, with its timing
 * and music as they were. The RewriteHeaderTest cases call rewriteHeader on bytes in memory:
 * expectValidChunks looks at the chunk structure, trackTicks compares track lengths before and
 * after, and extractTexts reads the texts back. The RewriteHeadersTest cases run rewriteHeaders
 * over a table of songs on disk, where results go to copies with $ before the name and the sources
 * keep their bytes.
 */
#include "file_ops/header_rewrite.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "file_ops/file_ops_fixture.h"
#include "file_ops/midi_track_events.h"
#include "scan/extractor.h"
#include "scan/midi_head_builder.h"

namespace melvorin {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// when a comparison fails. The texts hold Windows-1251 bytes and are converted for a readable
// message.
static void PrintTo(const ExtractedTexts& texts, std::ostream* out) {
  *out << "{\"" << cp1251ToUtf8(texts.title) << "\", \"" << cp1251ToUtf8(texts.wordsAuthor) << "\", \""
       << cp1251ToUtf8(texts.composer) << "\", \"" << cp1251ToUtf8(texts.madeBy) << "\"}";
}

namespace test {
namespace {

using namespace std::string_literals;

// Shifts the value up by eight bits for each byte read, so 00 00 01 48 gives 0x148, or 328. The
// cast keeps bytes from 0x80 up from being sign-extended, and at() throws when fewer than four
// bytes remain.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

// Walks the file chunk by chunk: a six-byte header, chunk lengths that end exactly at the file's end,
// and every track ending with its end-of-track event.
void expectValidChunks(std::string_view file) {
  ASSERT_EQ(file.substr(0, 8), "MThd\0\0\0\x06"s);
  std::size_t at = 14;
  while (at < file.size()) {
    // Tag and length take eight bytes, which must be there before the length is read. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_LE(at + 8, file.size());
    const std::size_t end = at + 8 + bigEndian32(file, at + 4);
    ASSERT_LE(end, file.size()) << "chunk at " << at;
    if (file.substr(at, 4) == "MTrk") {
      EXPECT_EQ(file.substr(end - 3, 3), "\xFF\x2F\x00"s) << "track at " << at;
    }
    at = end;
  }
  EXPECT_EQ(at, file.size());
}

// The length in ticks of every track.
std::vector<std::uint64_t> trackTicks(std::string_view file) {
  // Stays empty when the file can't be read as MIDI, so a comparison with a readable source fails.
  std::vector<std::uint64_t> ticks;
  const auto tracks = readMidiTracks(file);
  if (!tracks) return ticks;
  for (const MidiTrack& track : *tracks) {
    std::uint64_t sum = 0;
    for (const MidiEvent& event : track.events) sum += event.delta;
    ticks.push_back(sum);
  }
  return ticks;
}

const ExtractedTexts kNewTexts = {utf8ToCp1251("Новое название"), "New words author", "New composer",
                                  "Made by somebody"};
// Built from kNewTexts, so it has to stay below it: these globals are initialised in the order
// they are written.
const HeaderTexts kHeader = {kNewTexts.title, kNewTexts.wordsAuthor, kNewTexts.composer, kNewTexts.madeBy};

// A track name and three texts, the later ones after delta times, then a tempo and notes.
std::string songWithDelays() {
  // The deltas written out here add up to 5 + 7 + 3 + 16 + 2 + 96 = 129 ticks in the first track
  // and 128 in the second, where 81 00 is one two-byte delta. The s suffix keeps the zero bytes,
  // at which a plain literal would end.
  return MidiHeadBuilder()
      .trackName("Old title")
      .raw(
          "\x05\xFF\x01\x0A"
          "Old author")
      .raw(
          "\x07\xFF\x01\x0C"
          "Old composer")
      .raw(
          "\x03\xFF\x01\x09"
          "Old maker")
      .raw("\x10\xFF\x51\x03\x07\xA1\x20")
      .raw("\x02\x90\x3C\x40\x60\x3C\x00"s)
      .nextTrack()
      .raw("\x00\x90\x40\x40\x81\x00\x80\x40\x00"s)
      .build();
}

TEST(RewriteHeaderTest, NewTextsInAValidFileWithItsTiming) {
  const std::string source = songWithDelays();
  const std::string rewritten = rewriteHeader(source, kHeader);
  expectValidChunks(rewritten);
  EXPECT_EQ(trackTicks(rewritten), trackTicks(source));
  EXPECT_EQ(extractTexts(rewritten), kNewTexts);
  const std::string tempo = "\xFF\x51\x03\x07\xA1\x20";
  // 0x1F is 31, or 5 + 7 + 3 + 16; with the delta in front, the search ties the sum to the tempo
  // event itself.
  EXPECT_NE(rewritten.find("\x1F" + tempo), std::string::npos)
      << "the texts' delta times 5, 7 and 3 add into the tempo's 16";
  EXPECT_EQ(rewritten.substr(rewritten.find(tempo)), source.substr(source.find(tempo))) << "the rest kept";
}

TEST(RewriteHeaderTest, LongTextsGetTrueLengths) {
  const std::string title(200, 'T');
  const std::string rewritten = rewriteHeader(songWithDelays(), {title, "", "", ""});
  expectValidChunks(rewritten);
  // One length byte holds at most 127, so 200 = 1 * 128 + 72 takes two: 0x81, then 0x48.
  EXPECT_NE(rewritten.find("\xFF\x03\x81\x48" + title), std::string::npos);
}

TEST(RewriteHeaderTest, FilesWithoutATrackNameStayByteForByte) {
  const std::string noTrackName = MidiHeadBuilder().text("Only a text").build();
  EXPECT_EQ(rewriteHeader(noTrackName, kHeader), noTrackName);
  // Holds the FF 03 bytes of a track name event but no MThd, so those bytes alone must not trigger
  // a rewrite.
  const std::string notMidi = "not a MIDI file \xFF\x03\x05 Title";
  EXPECT_EQ(rewriteHeader(notMidi, kHeader), notMidi);
  std::string cutShort = songWithDelays();
  cutShort.resize(cutShort.size() - 10);
  EXPECT_EQ(rewriteHeader(cutShort, kHeader), cutShort) << "a chunk that runs past the end";
}

TEST(RewriteHeaderTest, RealFilesScanBackToTheNewTexts) {
  for (const char* name : {"twinkle.kar", "Negra_Sombra.kar"}) {
    const std::string source = readBytes(std::filesystem::path(MELVORIN_FIXTURES_DIR) / name);
    const std::string rewritten = rewriteHeader(source, kHeader);
    expectValidChunks(rewritten);
    EXPECT_EQ(trackTicks(rewritten), trackTicks(source)) << name;
    EXPECT_EQ(extractTexts(rewritten), kNewTexts) << name;
  }
}

class RewriteHeadersTest : public FileOpsTest {};

TEST_F(RewriteHeadersTest, WritesDollarCopiesAndLeavesTheSources) {
  const std::string song = songWithDelays();
  addSong("a.kar", {"A title", "A words author"}, song);
  addSong("b.kar", {"B title", "B words author"}, song);
  addSong("gone.kar", {}, song);
  addSong("plain.kar", {"Plain"}, "no MIDI here");
  fillTable();
  // Removed after the table is filled, so its row remains with no file behind it.
  std::filesystem::remove(songs() / "gone.kar");
  table.mark(1);

  // With true only the marked row 1 is written, so $b.kar must not appear; the call with false
  // further down takes unmarked rows too.
  EXPECT_EQ(rewriteHeaders(table, files, true, {}).rewritten, 1);
  EXPECT_EQ(extractTexts(readBytes(songs() / "$a.kar")), (ExtractedTexts{"A title", "A words author", "", ""}));
  EXPECT_FALSE(std::filesystem::exists(songs() / "$b.kar"));

  // The source file still holds its old title, so "Changed" can reach the copy only from the
  // table's cell.
  table.setCell(kTitleColumn, 1, "Changed");
  EXPECT_EQ(rewriteHeaders(table, files, false, {}).rewritten, 3);
  EXPECT_EQ(extractTexts(readBytes(songs() / "$a.kar")).title, "Changed") << "the earlier copy replaced";
  EXPECT_EQ(readBytes(songs() / "$plain.kar"), "no MIDI here");
  EXPECT_EQ(readBytes(songs() / "a.kar"), song);
  EXPECT_EQ(readBytes(songs() / "b.kar"), song);
  EXPECT_FALSE(std::filesystem::exists(songs() / "$gone.kar"));
}

TEST_F(RewriteHeadersTest, AFailedWriteIsNotedAndTheOthersGoOn) {
  addSong("a.kar", {"A"}, songWithDelays());
  addSong("b.kar", {"B"}, songWithDelays());
  addSong("c.kar", {"C"}, songWithDelays());
  fillTable();
  files.failing.insert((songs() / "$b.kar").string());
  std::vector<std::pair<int, int>> progress;
  const HeaderRewriteResult result =
      rewriteHeaders(table, files, false, [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(result.rewritten, 2);
  // The entry's path is the source, while its reason names the copy that could not be written.
  EXPECT_EQ(result.failed,
            (FailedFiles{{(songs() / "b.kar").string(), (songs() / "$b.kar").string() + ": " + systemErrorText(EIO)}}));
  EXPECT_TRUE(std::filesystem::exists(songs() / "$a.kar"));
  EXPECT_FALSE(std::filesystem::exists(songs() / "$b.kar"));
  EXPECT_TRUE(std::filesystem::exists(songs() / "$c.kar"));
  EXPECT_EQ(progress.back(), std::pair(3, 3)) << "the progress counts the rows and ends full";
}

}  // namespace
}  // namespace test
}  // namespace melvorin
