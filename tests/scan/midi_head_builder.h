#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace melvorin::test {

// Builds the start of a Standard MIDI File byte by byte, so that a test's head reads like the file:
//   MidiHeadBuilder().trackName("Title").text("Author").build()
// Every event has the delta time 00; texts are raw bytes (Windows-1251 in the karaoke files).
class MidiHeadBuilder {
 public:
  // A format-1 header chunk and the first track chunk.
  MidiHeadBuilder() {
    bytes_ = std::string("MThd\0\0\0\x06\0\x01\0\x02\x01\xE0", 14);
    startTrack();
  }

  MidiHeadBuilder& metaEvent(std::uint8_t type, std::string_view data) {
    bytes_ += '\0';
    bytes_ += '\xFF';
    bytes_ += static_cast<char>(type);
    appendVariableLength(data.size());
    bytes_ += data;
    return *this;
  }
  MidiHeadBuilder& text(std::string_view text) { return metaEvent(0x01, text); }
  MidiHeadBuilder& trackName(std::string_view name) { return metaEvent(0x03, name); }
  // Bytes as they stand, for layouts no event method gives.
  MidiHeadBuilder& raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
  }

  // Ends the open track and opens the next one.
  MidiHeadBuilder& nextTrack() {
    endTrack();
    startTrack();
    return *this;
  }

  // The bytes so far, with the open track ended.
  std::string build() const {
    MidiHeadBuilder copy = *this;
    copy.endTrack();
    return copy.bytes_;
  }

 private:
  void startTrack() {
    bytes_ += "MTrk";
    trackLengthAt_ = bytes_.size();
    bytes_.append(4, '\0');
  }

  void endTrack() {
    metaEvent(0x2F, {});
    const std::size_t length = bytes_.size() - trackLengthAt_ - 4;
    for (int i = 0; i < 4; ++i) bytes_[trackLengthAt_ + i] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
  }

  void appendVariableLength(std::size_t value) {
    std::string groups(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    bytes_ += groups;
  }

  std::string bytes_;
  std::size_t trackLengthAt_ = 0;
};

}  // namespace melvorin::test
