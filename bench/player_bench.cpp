// The player: the timeline of a big MIDI file, a song's start on a kept synthesizer, and a recording.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "midi/midi_file.h"
#include "platform/file_system.h"
#include "player/song_player.h"
#include "player/song_recording.h"
#include "player/synthesizer.h"

namespace melvorin {
namespace {

// About 1 MB of MIDI in 16 tracks. `heavy`: an eighth of the events each a tempo change and a word, far
// more than songs have; otherwise as a karaoke file is made: notes and controllers, a word every
// hundred events, a tempo change every two thousand.
std::string bigSong(bool heavy) {
  std::mt19937 random(25);
  std::string file("MThd\0\0\0\x06\0\x01\0\x10\x01\xE0", 14);
  for (int track = 0; track < 16; ++track) {
    std::string body;
    for (int i = 0; i < 16000; ++i) {
      body += variableLength(static_cast<std::uint32_t>(random() % 60));
      const unsigned kind = heavy ? random() % 8 : random() % 2000;
      if (kind == 0) {
        body += std::string("\xFF\x51\x03\x07\xA1\x20", 6);
      } else if (kind == 1 || (!heavy && kind < 20)) {
        body += std::string("\xFF\x05\x03", 3) + "la ";
      } else if (kind == 2 || (!heavy && kind < 120)) {
        body += std::string(1, static_cast<char>(0xB0 | track)) + "\x07\x64";
      } else {
        body += std::string(1, static_cast<char>(0x90 | track)) + static_cast<char>(40 + random() % 40) + "\x50";
      }
    }
    body += std::string("\0\xFF\x2F\0", 4);
    const std::size_t n = body.size();
    file += "MTrk" +
            std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                        static_cast<char>(n)} +
            body;
  }
  return file;
}

void BM_TimelineOfABigFile(benchmark::State& state) {
  const std::string song = bigSong(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(buildTimeline(song));
  state.counters["bytes"] = static_cast<double>(song.size());
  state.SetLabel(state.range(0) ? "a tempo and a word every eight events" : "as songs are made");
}
BENCHMARK(BM_TimelineOfABigFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string fixture(const char* name) { return std::string(MELVORIN_FIXTURES_DIR) + "/" + name; }

Synthesizer& synthesizer(Synthesizer::Use use) {
  static Synthesizer playing(*findSoundFont(systemFileSystem(), ""), Synthesizer::Use::Playing);
  static Synthesizer recording(*findSoundFont(systemFileSystem(), ""), Synthesizer::Use::Recording);
  return use == Synthesizer::Use::Playing ? playing : recording;
}

// What the player does between the command and the first note on a warm start: the synthesizer kept
// from the song before is reset, the file read into a timeline, the player's thread started, and the
// first messages sent.
void BM_SongStartOnAKeptSynthesizer(benchmark::State& state) {
  FileSystem& files = systemFileSystem();
  Synthesizer& synthesizer = melvorin::synthesizer(Synthesizer::Use::Playing);
  SteadyPlaybackClock clock;
  for (auto _ : state) {
    synthesizer.reset();
    const SongTimeline song = readSongTimeline(files, fixture("Negra_Sombra.kar"));
    SongPlayer player(song, synthesizer, clock);
    player.play();
    benchmark::DoNotOptimize(player.pump());
  }
}
BENCHMARK(BM_SongStartOnAKeptSynthesizer)->Unit(benchmark::kMillisecond);

// A recording: the counter is how many times faster than the song plays.
void BM_RecordingOfARealSong(benchmark::State& state) {
  FileSystem& files = systemFileSystem();
  const SongTimeline song = readSongTimeline(files, fixture("Negra_Sombra.kar"));
  const std::string path = "/tmp/melvorin-bench-recording.wav";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    recordSong(song, synthesizer(Synthesizer::Use::Recording), files, path);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["times_real_time"] = (song.length + kReleaseTail) / seconds;
  std::remove(path.c_str());
}
BENCHMARK(BM_RecordingOfARealSong)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace melvorin
