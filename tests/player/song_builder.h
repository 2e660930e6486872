/*
 * Builds the bytes of a MIDI file in memory, so that tests can state a song as a chain of calls.
 * Each call appends one event to the last track and returns the builder, and build() wraps the
 * collected tracks in their chunk headers. Delta times count from the previous event of the same
 * track, so the order of the calls is the order in the file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "midi/midi_file.h"

namespace melvorin::test {

// A whole Standard MIDI File written event by event with its delta times:
//   SongBuilder(480).tempo(0, 500000).note(480, 0, 60).lyric(0, "La").build()
class SongBuilder {
 public:
  explicit SongBuilder(std::uint16_t division, int format = 1) : division_(division), format_(format) {
    // The first track is opened at once, so event() has a last track to append to.
    tracks_.emplace_back();
  }

  SongBuilder& nextTrack() {
    // Later events go here, and their delta times count from tick 0 again.
    tracks_.emplace_back();
    return *this;
  }
  SongBuilder& meta(std::uint32_t delta, std::uint8_t type, std::string_view data) {
    event(delta, std::string("\xFF", 1) + static_cast<char>(type) +
                     variableLength(static_cast<std::uint32_t>(data.size())) + std::string(data));
    return *this;
  }
  SongBuilder& tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    // Three bytes, highest first: 500000 is 07 A1 20.
    const char bytes[] = {static_cast<char>(microsecondsPerQuarter >> 16),
                          static_cast<char>(microsecondsPerQuarter >> 8), static_cast<char>(microsecondsPerQuarter)};
    return meta(delta, 0x51, std::string_view(bytes, 3));
  }
  SongBuilder& text(std::uint32_t delta, std::string_view text) { return meta(delta, 0x01, text); }
  SongBuilder& lyric(std::uint32_t delta, std::string_view text) { return meta(delta, 0x05, text); }
  SongBuilder& trackName(std::uint32_t delta, std::string_view name) { return meta(delta, 0x03, name); }
  // A channel message; `data2` < 0 for the one-byte ones.
  SongBuilder& channel(std::uint32_t delta, std::uint8_t status, std::uint8_t data1, int data2 = -1) {
    std::string bytes(1, static_cast<char>(status));
    bytes += static_cast<char>(data1);
    // A program change, for instance, has a single data byte, and a second one would be read as
    // the next delta time.
    if (data2 >= 0) bytes += static_cast<char>(data2);
    event(delta, bytes);
    return *this;
  }
  // Bytes as they stand after a delta time (running status, for instance).
  SongBuilder& raw(std::uint32_t delta, std::string_view bytes) {
    event(delta, std::string(bytes));
    return *this;
  }

  std::string build() const {
    // The length 9 is given because the literal holds zero bytes. It ends with the high byte of
    // the format, and format_ supplies the low one.
    std::string file =
        std::string("MThd\0\0\0\x06\0", 9) + static_cast<char>(format_) + big16(tracks_.size()) + big16(division_);
    for (const std::string& track : tracks_) {
      // The end-of-track event is added here with delta 0, so callers leave it out and a track
      // ends at its last event.
      const std::string body = track + std::string("\0\xFF\x2F\0", 4);
      file += "MTrk" + big32(body.size()) + body;
    }
    return file;
  }

 private:
  void event(std::uint32_t delta, const std::string& bytes) { tracks_.back() += variableLength(delta) + bytes; }
  static std::string big16(std::size_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }
  // Highest byte first, as in big16().
  static std::string big32(std::size_t value) { return big16(value >> 16) + big16(value & 0xFFFF); }

  std::uint16_t division_;
  int format_;
  std::vector<std::string> tracks_;
};

}  // namespace melvorin::test
