#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "player/song_timeline.h"
#include "player/synthesizer.h"
#include "support/cli_run.h"
#include "support/fifo_watchdog.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

const std::string kTwinkle = std::string(MELVORIN_FIXTURES_DIR) + "/twinkle.kar";

// A stamp "mm:ss.xx" between `open` and `close` at the start of `text`, taken off it; a negative time
// when there is none. Read by hand here rather than by the program's own writer.
double takeStamp(std::string_view& text, char open, char close) {
  const std::size_t colon = text.find(':');
  const std::size_t end = text.find(close);
  if (text.empty() || text.front() != open || colon == std::string_view::npos || end == std::string_view::npos ||
      colon > end)
    return -1;
  const double time = std::stod(std::string(text.substr(1, colon - 1))) * 60 +
                      std::stod(std::string(text.substr(colon + 1, end - colon - 1)));
  text.remove_prefix(end + 1);
  return time;
}

// The LRC read back: every stamp is the time of its syllable, every line starts with its line's stamp.
TEST(LyricsCommand, LrcReadBackGivesTheSyllablesAtTheirTimes) {
  const test::CliRun run = test::runCli({"lyrics", kTwinkle, "--lrc"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SongTimeline song = readSongTimeline(systemFileSystem(), kTwinkle);
  std::size_t syllable = 0;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;  // between verses
    std::string_view rest = line;
    const double lineTime = takeStamp(rest, '[', ']');
    ASSERT_GE(lineTime, 0) << line;
    bool first = true;
    while (!rest.empty()) {
      const double time = takeStamp(rest, '<', '>');
      ASSERT_GE(time, 0) << line;
      const std::string_view text = rest.substr(0, rest.find('<'));
      rest.remove_prefix(text.size());
      ASSERT_LT(syllable, song.lyrics.size());
      const Syllable& expected = song.lyrics[syllable++];
      EXPECT_NEAR(time, expected.time, 0.006);
      EXPECT_EQ(text, expected.text);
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

// The player's song and sound font are taken only from regular files, refused at once otherwise; the
// shell's lyrics waits for a FIFO's writer and reads what comes (`lyrics <(…)`).
TEST(PlayerFiles, AFifoIsRefusedAtOnceForThePlayerAndReadByTheShell) {
  const test::TempFolder folder;
  const std::string fifo = folder.file("pipe.kar");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<std::pair<const char*, std::function<void()>>> reads = {
      {"the song", [&] { readSongTimeline(systemFileSystem(), fifo); }},
      {"the sound font", [&] { const Synthesizer synthesizer(fifo, Synthesizer::Use::Playing); }},
  };
  for (const auto& [what, read] : reads) {
    SCOPED_TRACE(what);
    const test::FifoWatchdog watchdog({fifo}, std::chrono::seconds(5));
    try {
      read();
      ADD_FAILURE() << "read";
    } catch (const Failure& refused) {
      EXPECT_EQ(refused.text(), Failure::notRegularFile(fifo).text());
    }
    EXPECT_FALSE(watchdog.fired()) << "waited for a writer";
  }
  const std::string song = test::readBytes(kTwinkle);
  const test::FifoWatchdog freesTheWriter({fifo}, std::chrono::seconds(5));
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << song; });
  const test::CliRun run = test::runCli({"lyrics", fifo});
  writer.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, test::runCli({"lyrics", kTwinkle}).out);

  // The synthesizer seeks in its sound font, so the shell's render names why a FIFO cannot be one.
  const test::CliRun render = test::runCli({"render", kTwinkle, "-o", folder.file("out.wav"), "--soundfont", fifo});
  EXPECT_EQ(render.status, 1);
  EXPECT_NE(render.err.find(fifo + ": " + cp1251ToUtf8(Failure::notRegularFile(fifo).text())), std::string::npos)
      << render.err;
  EXPECT_EQ(folder.names(), std::vector<std::string>{"pipe.kar"});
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
