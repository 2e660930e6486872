/*
 * Checks the sending of a song's sound at its times, by hand through pump(), on the player's own
 * thread, and into a sound file. The first three tests share one small timeline, a clock that
 * moves when told and a sink that records events and counts silencings. The last one renders a
 * real song through a synthesizer and examines the bytes of the file.
 */
#include "player/song_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/file_system.h"
#include "player/song_recording.h"
#include "player/synthesizer.h"
#include "player_test_support.h"
#include "song_builder.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

using test::SongBuilder;

// A program change, a note every half second on channel 0, a controller after the second note.
const SongTimeline& song() {
  // Eight events: two at 0 s, three at 0.5 s, two at 1 s and one at 1.5 s. The timeline is static,
  // so the reference given to the players stays valid.
  static const SongTimeline timeline = buildTimeline(SongBuilder(96)
                                                         .channel(0, 0xC0, 40)
                                                         .channel(0, 0x90, 60, 100)
                                                         .channel(96, 0x80, 60, 0)
                                                         .channel(0, 0x90, 62, 100)
                                                         .channel(0, 0xB0, 7, 90)
                                                         .channel(96, 0x80, 62, 0)
                                                         .channel(0, 0x90, 64, 100)
                                                         .channel(96, 0x80, 64, 0)
                                                         .build());
  return timeline;
}

std::vector<int> statuses(const std::vector<SoundEvent>& events) {
  std::vector<int> all;
  // Statuses alone are enough to tell the events of this song apart in order.
  for (const SoundEvent& event : events) all.push_back(event.status);
  return all;
}

TEST(SongPlayer, SendsEachMessageWhenItsTimeComesAndPausesAtTheEnd) {
  test::HandClock clock;
  test::RecordingSink sink;
  SongPlayer player(song(), sink, clock);
  // A negative result means that no event is awaited. Otherwise pump() returns the next event's
  // time in the song, not the wait: at 0.5 s it gives 1.0 below.
  EXPECT_LT(player.pump(), 0) << "nothing before play";
  player.play();
  EXPECT_DOUBLE_EQ(player.pump(), 0.5);
  EXPECT_EQ(statuses(sink.sent()), (std::vector<int>{0xC0, 0x90}));
  clock.advance(0.49);
  player.pump();
  EXPECT_EQ(sink.sent().size(), 2u);
  clock.advance(0.01);
  EXPECT_DOUBLE_EQ(player.pump(), 1.0);
  EXPECT_EQ(statuses(sink.sent()), (std::vector<int>{0xC0, 0x90, 0x80, 0x90, 0xB0}));

  player.pause();
  EXPECT_EQ(sink.silenced(), 1) << "a pause leaves no note sounding";
  // Time that passes during a pause must not count, so play() goes on from 0.5 s.
  clock.advance(10);
  EXPECT_DOUBLE_EQ(player.position(), 0.5);
  player.play();
  // From 0.5 s this reaches 2 s, past the last event at 1.5 s. One pump() sends all three that are
  // left, which makes eight, and then pauses the player.
  clock.advance(1.5);
  EXPECT_LT(player.pump(), 0);
  EXPECT_FALSE(player.playing());
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(sink.sent().size(), 8u);
}

TEST(SongPlayer, ASeekSilencesAndSetsTheChannelsAsTheyWouldBeThere) {
  test::HandClock clock;
  test::RecordingSink sink;
  SongPlayer player(song(), sink, clock);
  // At 0.75 s the note 62 would be sounding, but a seek does not start it again.
  player.seek(0.75);
  EXPECT_EQ(sink.silenced(), 1);
  // The program and the controller in force at 0.75 s, and no note of before.
  EXPECT_EQ(statuses(sink.sent()), (std::vector<int>{0xC0, 0xB0}));
  sink.clear();
  player.play();
  // This reaches 1 s exactly, and an event due at that very moment is sent.
  clock.advance(0.25);
  player.pump();
  EXPECT_EQ(statuses(sink.sent()), (std::vector<int>{0x80, 0x90}));
  player.stop();
  EXPECT_DOUBLE_EQ(player.position(), 0);
  EXPECT_FALSE(player.playing());
}

// The player's own thread plays on the clock without being asked.
TEST(PlayerThread, PlaysOnItsOwnThread) {
  test::HandClock clock;
  test::RecordingSink sink;
  PlayerThread player(song(), sink, clock);
  player.play();
  clock.advance(2);
  // The clock stands past the end at once, but the thread needs real time to notice. The loop
  // waits at most 200 times 5 ms, one second, and stops early when all eight events are there.
  for (int i = 0; i < 200 && sink.sent().size() < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(sink.sent().size(), 8u);
  EXPECT_FALSE(player.playing()) << "the end pauses it";
}

// A recording of a real song: its length, and sound in it.
TEST(SongRecording, RendersTheSongWithItsReleaseTail) {
  const std::string path = std::string(MELVORIN_FIXTURES_DIR) + "/twinkle.kar";
  FileSystem& files = systemFileSystem();
  const SongTimeline timeline = readSongTimeline(files, path);
  // A sound font must be installed; without one the test fails here instead of going on.
  const std::optional<std::string> font = findSoundFont(files, "");
  ASSERT_TRUE(font) << "timgm6mb-soundfont is needed";
  Synthesizer synthesizer(*font, Synthesizer::Use::Recording);
  const test::TempFolder folder;
  recordSong(timeline, synthesizer, files, folder.file("song.wav"));
  const std::string wave = test::readBytes(folder.file("song.wav"));
  ASSERT_GT(wave.size(), 44u);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  // The samples follow a 44-byte header, and a frame is 4 bytes: two channels of 16 bits.
  const std::size_t frames = (wave.size() - 44) / 4;
  EXPECT_NEAR(static_cast<double>(frames) / Synthesizer::kSampleRate, timeline.length + kReleaseTail, 0.1);
  double sum = 0;
  for (std::size_t at = 44; at + 1 < wave.size(); at += 2) {
    // Low byte first. The bytes go through an unsigned type, as a negative char would otherwise
    // fill the high bits: 34 F2 must give 0xF234, which is a negative sample.
    const auto sample =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(wave[at]) | static_cast<std::uint8_t>(wave[at + 1]) << 8);
    sum += static_cast<double>(sample) * sample;
  }
  // Each frame holds two samples, hence the doubled count.
  const double rms = std::sqrt(sum / static_cast<double>(frames * 2));
  EXPECT_GT(rms, 300) << "not silence";
}

}  // namespace
}  // namespace melvorin
