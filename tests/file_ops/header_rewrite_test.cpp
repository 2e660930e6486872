#include "file_ops/header_rewrite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "file_ops/file_ops_fixture.h"
#include "file_ops/hostile_karaoke_files.h"
#include "file_ops/midi_copy_check.h"
#include "scan/extractor.h"
#include "support/test_names.h"

namespace melvorin {

static void PrintTo(const ExtractedTexts& texts, std::ostream* out) {
  *out << "{\"" << cp1251ToUtf8(texts.title) << "\", \"" << cp1251ToUtf8(texts.wordsAuthor) << "\", \""
       << cp1251ToUtf8(texts.composer) << "\", \"" << cp1251ToUtf8(texts.madeBy) << "\"}";
}

namespace test {

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

namespace {

using ::testing::IsEmpty;

const ExtractedTexts kNewTexts = {utf8ToCp1251("Новое название"), "New words author", "New composer",
                                  "Made by somebody"};

HeaderTexts headerTexts(const ExtractedTexts& texts) {
  return {texts.title, texts.wordsAuthor, texts.composer, texts.madeBy};
}
std::array<std::string, 4> textArray(const ExtractedTexts& texts) {
  return {texts.title, texts.wordsAuthor, texts.composer, texts.madeBy};
}

// The copy as the plan describes it.
std::string copyOf(std::string_view source, const HeaderRewritePlan& plan) {
  return plan.prefix + std::string(source.substr(plan.resumeAt));
}

HeaderRewritePlan planFor(std::string_view source, const ExtractedTexts& texts) {
  return planHeaderRewrite(source.substr(0, kRewriteHeadSize), source.size(), headerTexts(texts));
}

// The source and its copy on disk, for mido.
MidoVerdict midoOf(const std::string& source, const std::string& copy, const ExtractedTexts& texts,
                   const std::vector<std::string>& tagsMayGo = {}) {
  const TempFolder folder;
  writeBytes(folder.path() / "song.kar", source);
  writeBytes(folder.path() / "$song.kar", copy);
  return checkWithMido(folder.file("song.kar"), folder.file("$song.kar"), textArray(texts), tagsMayGo);
}

const HostileFile& hostileFile(std::string_view name) {
  static const std::vector<HostileFile> files = hostileFiles();
  return *std::find_if(files.begin(), files.end(), [&](const HostileFile& file) { return file.name == name; });
}

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileTest, CopyReadsBackTheTextsAndKeepsEveryOtherEvent) {
  const HostileFile& file = GetParam();
  const HeaderRewritePlan plan = planFor(file.bytes, kNewTexts);
  ASSERT_TRUE(plan.rewritten) << cp1251ToUtf8(plan.reason);
  const std::string copy = copyOf(file.bytes, plan);
  EXPECT_EQ(extractTexts(copy), kNewTexts);
  EXPECT_EQ(plan.cutTexts, 0);
  if (file.midoReads) {
    const MidoVerdict mido = midoOf(file.bytes, copy, kNewTexts);
    EXPECT_TRUE(mido.ok) << mido.problems;
    EXPECT_EQ(mido.replaced, file.replaced);
  } else {
    // What follows the texts is the source's own, and the track's length is off by what the copy grew.
    EXPECT_TRUE(copy.ends_with(file.bytes.substr(file.bytes.find("\x48\xFF\x05")))) << "kept after the texts";
    const auto length = [](std::string_view bytes) {
      std::uint32_t value = 0;
      for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[18 + i]);
      return static_cast<std::int64_t>(value);
    };
    EXPECT_EQ(length(copy) - length(file.bytes),
              static_cast<std::int64_t>(copy.size()) - static_cast<std::int64_t>(file.bytes.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostileFileTest, ::testing::ValuesIn(hostileFiles()), CaseName());

TEST(HeaderRewritePlanTest, LongTextsAreCutSoThatTheScanReadsThemBack) {
  const std::string letters = utf8ToCp1251("Ёлка");
  for (const std::size_t length : {127, 128, 16383, 16384}) {
    std::string text;
    while (text.size() < length) text += letters[text.size() % letters.size()];
    const ExtractedTexts texts = {text, "Words author", "Composer", text};
    const std::string source = withTrackCount(plainSong().build());
    const HeaderRewritePlan plan = planFor(source, texts);
    ASSERT_TRUE(plan.rewritten) << length;
    const std::string cut = text.substr(0, kMaxHeaderTextSize);
    const ExtractedTexts readBack = {cut, "Words author", "Composer", cut};
    EXPECT_EQ(extractTexts(copyOf(source, plan)), readBack) << length;
    EXPECT_EQ(plan.cutTexts, length > kMaxHeaderTextSize ? 2 : 0) << length;
    EXPECT_TRUE(midoOf(source, copyOf(source, plan), readBack).ok) << length;
  }
}

TEST(HeaderRewritePlanTest, TextsStopBeforeACharacterThatEndsTheScansRun) {
  const std::string source = plainSong().build();
  const HeaderRewritePlan plan = planFor(source, {"Song [live]", "Words", "Composer", "Maker"});
  ASSERT_TRUE(plan.rewritten);
  EXPECT_EQ(extractTexts(copyOf(source, plan)), (ExtractedTexts{"Song ", "Words", "Composer", "Maker"}));
  EXPECT_EQ(plan.cutTexts, 1);
}

TEST(HeaderRewritePlanTest, FilesWhoseHeaderCannotBeRewrittenAreCopiedAsTheyAre) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not MIDI", "not a MIDI file \xFF\x03\x05 Title"},
      {"no track name", MidiHeadBuilder().text("Only a text").build()},
      {"FF 03 only in the header chunk", "MThd\0\0\0\x06\0\x01\0\x01\xFF\x03MTrk\0\0\0\x04\0\xFF\x2F\0"s},
      {"FF 03 only after the head",
       MidiHeadBuilder().metaEvent(0x7F, std::string(kHeadSize, 'x')).trackName("Late").build()},
  };
  for (const auto& c : cases) {
    const HeaderRewritePlan plan = planFor(c.bytes, kNewTexts);
    EXPECT_FALSE(plan.rewritten) << c.name;
    EXPECT_FALSE(plan.reason.empty()) << c.name;
    EXPECT_EQ(copyOf(c.bytes, plan), c.bytes) << c.name;
  }
}

TEST(HeaderRewritePlanTest, RealFilesKeepTheirTagsAndLyrics) {
  for (const char* name : {"twinkle.kar", "Negra_Sombra.kar"}) {
    const std::string source = readBytes(std::filesystem::path(MELVORIN_FIXTURES_DIR) / name);
    const HeaderRewritePlan plan = planFor(source, kNewTexts);
    ASSERT_TRUE(plan.rewritten) << name;
    EXPECT_EQ(extractTexts(copyOf(source, plan)), kNewTexts) << name;
    const MidoVerdict mido = midoOf(source, copyOf(source, plan), kNewTexts);
    EXPECT_TRUE(mido.ok) << name << "\n" << mido.problems;
  }
}

// Without a words author the scan reads the "@T" (and "@I") lines of the head; there the scan wins and
// they go, while the "@K", "@V" and "@L" lines and the lyrics stay.
TEST(HeaderRewritePlanTest, WithoutAWordsAuthorTheTitleLinesOfTheHeadGo) {
  const ExtractedTexts texts = {utf8ToCp1251("Новое название"), "", "New composer", "Made by somebody"};
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> tagsMayGo;
    std::vector<std::string> replaced;
  } cases[] = {
      // Notes of other tracks hold the bytes "@I", so the scan would also read the "@I" lines.
      {"twinkle.kar",
       readBytes(std::filesystem::path(MELVORIN_FIXTURES_DIR) / "twinkle.kar"),
       {"@T", "@I"},
       {"track_name twinkle",
        "text @IFree use of this file is granted under the terms of the GNU General Public License.",
        "text @TTwinkle, Twinkle, Little Star", "text @I Created by MMA. Input filename: twinkle.mma"}},
      {"Negra_Sombra.kar", readBytes(std::filesystem::path(MELVORIN_FIXTURES_DIR) / "Negra_Sombra.kar"), {"@T"}, {}},
      {"Soft Karaoke tags",
       hostileFile("Soft Karaoke tags").bytes,
       {"@T"},
       {"track_name Soft Karaoke", "text @TSong title", "text @TPerformer"}},
  };
  for (const auto& c : cases) {
    const HeaderRewritePlan plan = planFor(c.bytes, texts);
    ASSERT_TRUE(plan.rewritten) << c.name << ": " << cp1251ToUtf8(plan.reason);
    EXPECT_EQ(extractTexts(copyOf(c.bytes, plan)), texts) << c.name;
    const MidoVerdict mido = midoOf(c.bytes, copyOf(c.bytes, plan), texts, c.tagsMayGo);
    EXPECT_TRUE(mido.ok) << c.name << "\n" << mido.problems;
    if (!c.replaced.empty()) {
      EXPECT_EQ(mido.replaced, c.replaced) << c.name;
    }
  }
}

class RewriteHeadersTest : public FileOpsTest {
 protected:
  HeaderRewriteResult rewrite(bool markedOnly = false) { return rewriteHeaders(table, files, markedOnly, {}); }
};

TEST_F(RewriteHeadersTest, WritesDollarCopiesAndNamesTheFilesLeftUnchanged) {
  const std::string song = plainSong().build();
  addSong("a.kar", {"A title", "A words author"}, song);
  addSong("b.kar", {"B title", "B words author"}, song);
  addSong("gone.kar", {}, song);
  addSong("plain.kar", {"Plain"}, "no MIDI here");
  fillTable();
  std::filesystem::remove(songs() / "gone.kar");
  table.mark(1);

  EXPECT_EQ(rewrite(true).rewritten, 1);
  EXPECT_EQ(extractTexts(readBytes(songs() / "$a.kar")), (ExtractedTexts{"A title", "A words author", "", ""}));
  EXPECT_FALSE(std::filesystem::exists(songs() / "$b.kar"));

  table.setCell(kTitleColumn, 1, "Changed");
  const HeaderRewriteResult all = rewrite();
  EXPECT_EQ(all.rewritten, 2);
  EXPECT_THAT(all.failed, IsEmpty());
  EXPECT_EQ(extractTexts(readBytes(songs() / "$a.kar")).title, "Changed") << "the earlier copy replaced";
  EXPECT_EQ(readBytes(songs() / "$plain.kar"), "no MIDI here");
  EXPECT_EQ(readBytes(songs() / "a.kar"), song);
  EXPECT_FALSE(std::filesystem::exists(songs() / "$gone.kar"));
  EXPECT_EQ(
      all.unchanged,
      (FailedFiles{{(songs() / "plain.kar").string(), utf8ToCp1251("не файл MIDI; копия записана без изменений")}}));
}

TEST_F(RewriteHeadersTest, ReplacesOnlyCopiesOfTheSameSource) {
  const std::string song = plainSong().build();
  addSong("mine.kar", {"Title", "Words"}, song);
  addSong("other.kar", {"Title", "Words"}, song);
  addSong("linked.kar", {"Title", "Words"}, song);
  fillTable();
  const std::string usersSong =
      MidiHeadBuilder().trackName("Title").text("Words").raw("\x00\x90\x45\x40\x60\x45\x00"s).build();
  writeBytes(songs() / "$other.kar", usersSong);
  writeBytes(songs() / "elsewhere.kar", usersSong);
  std::filesystem::create_symlink(songs() / "elsewhere.kar", songs() / "$linked.kar");
  // An earlier copy without a words author dropped the source's title lines; it is still a copy of it.
  table.setCell(kWordsAuthorColumn, 1, "");
  EXPECT_EQ(rewrite().rewritten, 1);

  // Texts that a scan took from tag lines look like tags in the copy, and still go on the next run.
  table.setCell(kWordsAuthorColumn, 1, "@KMIDI KARAOKE FILE");
  table.setCell(kMadeByColumn, 1, "@TPerformer");
  EXPECT_EQ(rewrite().rewritten, 1);
  table.setCell(kMadeByColumn, 1, "");
  table.setCell(kWordsAuthorColumn, 1, "Words");
  const HeaderRewriteResult again = rewrite();
  EXPECT_EQ(again.rewritten, 1);
  EXPECT_EQ(extractTexts(readBytes(songs() / "$mine.kar")).wordsAuthor, "Words");
  ASSERT_EQ(again.failed.size(), 2u);
  EXPECT_NE(again.failed[0].reason.find(utf8ToCp1251((songs() / "$other.kar").string())), std::string::npos);
  EXPECT_NE(again.failed[1].reason.find(utf8ToCp1251((songs() / "$linked.kar").string())), std::string::npos);
  EXPECT_EQ(readBytes(songs() / "$other.kar"), usersSong);
  EXPECT_TRUE(std::filesystem::is_symlink(songs() / "$linked.kar"));
  EXPECT_EQ(readBytes(songs() / "elsewhere.kar"), usersSong);
}

TEST_F(RewriteHeadersTest, CopiesTakeTheSourcesPermissionsAndAFifoFailsItsRow) {
  addSong("private.kar", {"Title", "Words"}, plainSong().build());
  ASSERT_EQ(::mkfifo((songs() / "pipe.kar").c_str(), 0644), 0);
  addRowFor(songs() / "pipe.kar", {"Title", "Words"});
  fillTable();
  std::filesystem::permissions(songs() / "private.kar",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const HeaderRewriteResult result = rewrite();
  EXPECT_EQ(result.rewritten, 1);
  ASSERT_EQ(result.failed.size(), 1u);
  EXPECT_EQ(result.failed[0].path, (songs() / "pipe.kar").string());
  EXPECT_NE(result.failed[0].reason.find(utf8ToCp1251("не обычный файл")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(songs() / "$pipe.kar"));
  struct stat copy {};
  ASSERT_EQ(::stat((songs() / "$private.kar").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0600u);
}

TEST_F(RewriteHeadersTest, ABigSparseFileIsCopiedWithoutFillingItsHoles) {
  const std::string song = plainSong().build();
  addSong("big.kar", {"Title", "Words"}, song);
  fillTable();
  constexpr std::uintmax_t kSize = std::uintmax_t{64} << 20;
  std::filesystem::resize_file(songs() / "big.kar", kSize - 3);
  {
    std::ofstream end(songs() / "big.kar", std::ios::binary | std::ios::app);
    end << "END";
  }
  EXPECT_EQ(rewrite().rewritten, 1);
  struct stat copy {};
  ASSERT_EQ(::stat((songs() / "$big.kar").c_str(), &copy), 0);
  const std::string head = readBytes(songs() / "$big.kar").substr(0, kRewriteHeadSize);
  EXPECT_EQ(extractTexts(head), (ExtractedTexts{"Title", "Words", "", ""}));
  const HeaderRewritePlan plan =
      planFor(readBytes(songs() / "big.kar").substr(0, kRewriteHeadSize), {"Title", "Words", "", ""});
  EXPECT_EQ(static_cast<std::uintmax_t>(copy.st_size), kSize + plan.prefix.size() - plan.resumeAt);
  EXPECT_LT(copy.st_blocks * 512, 1 << 20) << "holes stay holes";
  std::ifstream in(songs() / "$big.kar", std::ios::binary);
  in.seekg(-3, std::ios::end);
  std::string last(3, '\0');
  in.read(last.data(), 3);
  EXPECT_EQ(last, "END");
}

TEST_F(RewriteHeadersTest, AFailedWriteIsNotedAndTheOthersGoOn) {
  addSong("a.kar", {"A"}, plainSong().build());
  addSong("b.kar", {"B"}, plainSong().build());
  addSong("c.kar", {"C"}, plainSong().build());
  fillTable();
  files.failing.insert((songs() / "$b.kar").string());
  std::vector<std::pair<int, int>> progress;
  const HeaderRewriteResult result =
      rewriteHeaders(table, files, false, [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(result.rewritten, 2);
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
