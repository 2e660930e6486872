#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace melvorin {

// A channel message at its time in the song: what the synthesizer plays.
struct SoundEvent {
  double time = 0;  // seconds from the start
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
};

// One sung piece of the words, at the time it is sung (UTF-8).
struct Syllable {
  double time = 0;
  std::string text;
  bool startsLine = false;       // the first syllable of a line of the words
  bool startsParagraph = false;  // ... of a verse
};

// A tempo in force from a tick on.
struct TempoChange {
  std::uint64_t tick = 0;
  double seconds = 0;  // the time of that tick
  std::uint32_t microsecondsPerQuarter = 500000;
};

// Where the words were found in the file.
enum class LyricsSource { None, SoftKaraoke, LyricEvents, TextEvents };

// A karaoke song read from its whole file: the tempo map, every channel message at its time, the
// words as timed syllables, and the song's length.
struct SongTimeline {
  int format = 0;
  int tracks = 0;
  std::vector<TempoChange> tempos;
  std::vector<SoundEvent> sound;
  std::vector<Syllable> lyrics;
  LyricsSource lyricsSource = LyricsSource::None;
  double length = 0;  // seconds: the time of the last event of any track
};

// The most events a song may hold: a hostile file costs memory in proportion to its events up to this.
inline constexpr std::size_t kMaxSongEvents = 4'000'000;
// The largest song file read.
inline constexpr std::size_t kMaxSongFileSize = 64 * 1024 * 1024;

// The song in `bytes` (a Standard MIDI File, also RIFF-wrapped; read as leniently as common players do).
// Throws Failure when the bytes are not a MIDI file. Texts are Windows-1251 unless the file's words
// are all UTF-8.
SongTimeline buildTimeline(std::string_view bytes);

// The same from a file on disk, read as `source` allows.
SongTimeline readSongTimeline(FileSystem& files, const std::string& path, FileSource source = FileSource::RegularFile);

// The index of the syllable sung at `time` (the last one whose time has come), or -1 before the first.
int syllableAt(const SongTimeline& song, double time);

}  // namespace melvorin
