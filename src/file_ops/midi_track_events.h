#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace melvorin {

// One event of a track chunk, as byte offsets into the file.
struct MidiEvent {
  std::size_t begin = 0;     // its delta time
  std::size_t statusAt = 0;  // its status byte (or its first data byte under running status)
  std::size_t end = 0;       // one past its last byte
  std::uint32_t delta = 0;
  int metaType = -1;  // the type of a meta event (FF type length data); -1 for the others
};

// A track chunk ("MTrk") and its events.
struct MidiTrack {
  std::size_t lengthAt = 0;  // the chunk's four length bytes
  std::size_t end = 0;       // one past the chunk's last byte
  std::vector<MidiEvent> events;
};

// The tracks of a Standard MIDI File, or nothing when the bytes are not one: a chunk or an event that
// runs past its end, a delta time or length longer than four bytes, a data byte without a status.
std::optional<std::vector<MidiTrack>> readMidiTracks(std::string_view bytes);

// A variable-length quantity (at most 0x0FFFFFFF) as it is written in a file.
std::string variableLength(std::uint32_t value);

}  // namespace melvorin
