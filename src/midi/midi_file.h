#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace melvorin {

// A Standard MIDI File read as leniently as common players read one, as byte offsets into the bytes
// given, which may be only the start of the file: chunks are listed as far as those bytes reach, and a
// chunk that claims more bytes than the file holds ends with the file.

// The RIFF wrapper ("RIFF" size "RMID" "data" size, then the MIDI file), with its little-endian sizes.
struct RiffWrapper {
  std::size_t sizeAt = 4;
  std::size_t dataSizeAt = 16;
};

struct MidiChunk {
  std::size_t at = 0;      // its four-character type
  std::size_t dataAt = 0;  // its first data byte
  std::uint32_t declaredLength = 0;
  std::uint64_t end = 0;  // one past its last byte, the end of the file at most

  std::string_view type(std::string_view bytes) const { return bytes.substr(at, 4); }
  bool isTrack(std::string_view bytes) const { return type(bytes) == "MTrk"; }
};

struct MidiLayout {
  std::optional<RiffWrapper> riff;
  std::size_t headerAt = 0;       // "MThd"
  std::vector<MidiChunk> chunks;  // the header chunk first; what follows the last one is kept as data
};

// The chunks, or nothing when the bytes are no MIDI file. `fileSize` is the whole file's size.
std::optional<MidiLayout> readMidiLayout(std::string_view bytes, std::uint64_t fileSize);

// The meta event types that karaoke files carry their texts and tempo in.
namespace meta {
constexpr int kText = 0x01;
constexpr int kCopyright = 0x02;
constexpr int kTrackName = 0x03;
constexpr int kLyric = 0x05;
constexpr int kTempo = 0x51;
}  // namespace meta

struct MidiEvent {
  std::size_t begin = 0;     // its delta time
  std::size_t statusAt = 0;  // its status byte, or its first data byte under running status
  std::size_t dataAt = 0;    // a meta event's or SysEx's data; the channel message's data bytes
  std::size_t end = 0;       // one past its last byte
  std::uint32_t delta = 0;
  std::uint8_t status = 0;  // the status in effect (FF for a meta event)
  int metaType = -1;        // a meta event's type; -1 for the others

  std::string_view data(std::string_view bytes) const { return bytes.substr(dataAt, end - dataAt); }
};

// The events of a track chunk that lie wholly within the bytes given, up to the first one that makes no
// sense, or up to and including the first one that begins at or after `until`. Running status goes on
// across meta events and SysEx, as common readers take it.
std::vector<MidiEvent> readTrackEvents(std::string_view bytes, const MidiChunk& track,
                                       std::size_t until = std::string_view::npos);

// The events of a track chunk one after the other, as readTrackEvents lists them, without holding them:
// for readers of whole songs.
class TrackEventReader {
 public:
  TrackEventReader(std::string_view bytes, const MidiChunk& track);
  // The next event; false at the track's end and from the first event that makes no sense on.
  bool next(MidiEvent& event);

 private:
  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
  std::uint8_t runningStatus_ = 0;
};

// A variable-length quantity (at most 0x0FFFFFFF) in its shortest form.
std::string variableLength(std::uint32_t value);

}  // namespace melvorin
