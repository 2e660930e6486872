#include <gtest/gtest.h>

#include <regex>

#include "platform/file_system.h"
#include "player/song_timeline.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

const std::string kTwinkle = std::string(MELVORIN_FIXTURES_DIR) + "/twinkle.kar";

double seconds(const std::string& minutes, const std::string& rest) {
  return std::stod(minutes) * 60 + std::stod(rest);
}

// The LRC read back: every stamp is the time of its syllable, every line starts with its line's stamp.
TEST(LyricsCommand, LrcReadBackGivesTheSyllablesAtTheirTimes) {
  const test::CliRun run = test::runCli({"lyrics", kTwinkle, "--lrc"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SongTimeline song = readSongTimeline(systemFileSystem(), kTwinkle);
  const std::regex line(R"(^\[(\d+):(\d\d\.\d\d)\](.*)$)");
  const std::regex word(R"(<(\d+):(\d\d\.\d\d)>([^<]*))");
  std::size_t syllable = 0;
  std::istringstream lines(run.out);
  for (std::string text; std::getline(lines, text);) {
    if (text.empty()) continue;  // between verses
    std::smatch stamp;
    ASSERT_TRUE(std::regex_match(text, stamp, line)) << text;
    const double lineTime = seconds(stamp[1], stamp[2]);
    const std::string words = stamp[3];
    bool first = true;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it) {
      ASSERT_LT(syllable, song.lyrics.size());
      const Syllable& expected = song.lyrics[syllable++];
      EXPECT_NEAR(seconds((*it)[1], (*it)[2]), expected.time, 0.006);
      EXPECT_EQ((*it)[3], expected.text);
      EXPECT_EQ(first, expected.startsLine) << expected.text;
      if (first) {
        EXPECT_NEAR(lineTime, expected.time, 0.006);
      }
      first = false;
    }
  }
  EXPECT_EQ(syllable, song.lyrics.size());
  EXPECT_GT(syllable, 20u);
}

TEST(RenderCommand, RefusesWhatItCannotPlay) {
  const test::TempFolder folder;
  test::writeBytes(folder.file("bad.kar"), "not a song");
  const std::string out = folder.file("out.wav");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"render", folder.file("bad.kar"), "-o", out},
        std::vector<std::string>{"render", folder.file("missing.kar"), "-o", out},
        std::vector<std::string>{"render", kTwinkle, "-o", out, "--soundfont", folder.file("none.sf2")},
        std::vector<std::string>{"render", kTwinkle, "-o", out, "--soundfont", folder.file("bad.kar")}}) {
    const test::CliRun run = test::runCli(arguments);
    EXPECT_EQ(run.status, 1) << arguments[1] << " " << arguments.back();
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"bad.kar"}) << "nothing written";
  EXPECT_EQ(test::runCli({"render", kTwinkle}).status, 2);
}

}  // namespace
}  // namespace melvorin
