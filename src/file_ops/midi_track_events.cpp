/*
 * Splits a Standard MIDI File into tracks and events held as byte offsets, and encodes
 * variable-length numbers. readMidiTracks walks the chunks and hands each MTrk chunk to readTrack,
 * which draws delta times and event bodies from a ByteReader bounded by that chunk. The running
 * status belongs to one track and is updated by readEventBody. Reading is all or nothing: one
 * malformed chunk or event gives no tracks at all.
 */
#include "file_ops/midi_track_events.h"

#include <string>

namespace melvorin {

namespace {

constexpr std::uint32_t kMaxVariableLength = 0x0FFFFFFF;

// Reads the file's bytes front to back; every read fails once past `end`.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}

  std::size_t at() const { return at_; }
  bool atEnd() const { return at_ >= end_; }

  std::optional<std::uint8_t> byte() {
    if (at_ >= end_) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  // Seven bits per byte, high bit set on all but the last: 81 00 gives (1 << 7) | 0 = 128. A
  // fourth byte that still has its high bit set fails.
  std::optional<std::uint32_t> variableLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = byte();
      if (!b) return std::nullopt;
      value = (value << 7) | (*b & 0x7F);
      if ((*b & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  bool skip(std::size_t count) {
    // Compares with what is left instead of adding to at_, so a huge count cannot wrap around.
    if (end_ - at_ < count) return false;
    at_ += count;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
};

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast to an unsigned byte keeps values from 0x80 up from being sign-extended into the
  // higher bits.
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Data bytes after a channel message's status byte.
std::size_t channelDataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The rest of one event after its delta time; false when it runs past the track or makes no sense.
bool readEventBody(ByteReader& in, MidiEvent& event, std::uint8_t& runningStatus) {
  const auto first = in.byte();
  if (!first) return false;
  if (*first == 0xFF) {
    const auto type = in.byte();
    const auto length = in.variableLength();
    if (!type || !length || !in.skip(*length)) return false;
    event.metaType = *type;
    // 0 stands for no running status, since real status bytes start at 0x80; data bytes straight
    // after a meta or F0/F7 event are therefore refused.
    runningStatus = 0;
    return true;
  }
  if (*first == 0xF0 || *first == 0xF7) {
    const auto length = in.variableLength();
    runningStatus = 0;
    return length && in.skip(*length);
  }
  if (*first >= 0xF0) return false;
  if (*first >= 0x80) {
    runningStatus = *first;
    return in.skip(channelDataBytes(*first));
  }
  // Running status: this byte is the first data byte.
  if (runningStatus == 0) return false;
  // One data byte is already consumed: after 90 3C 40, a running 3C 00 has only one byte left to
  // skip.
  return in.skip(channelDataBytes(runningStatus) - 1);
}

std::optional<MidiTrack> readTrack(std::string_view bytes, std::size_t lengthAt, std::size_t end) {
  MidiTrack track{lengthAt, end, {}};
  ByteReader in(bytes, lengthAt + 4, end);
  std::uint8_t runningStatus = 0;
  while (!in.atEnd()) {
    MidiEvent event;
    event.begin = in.at();
    const auto delta = in.variableLength();
    if (!delta) return std::nullopt;
    event.delta = *delta;
    event.statusAt = in.at();
    // Every event takes at least its delta time and one more byte, so the loop always moves
    // forward.
    if (!readEventBody(in, event, runningStatus)) return std::nullopt;
    event.end = in.at();
    track.events.push_back(event);
  }
  return track;
}

}  // namespace

std::optional<std::vector<MidiTrack>> readMidiTracks(std::string_view bytes) {
  if (!bytes.starts_with("MThd")) return std::nullopt;
  std::vector<MidiTrack> tracks;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return std::nullopt;
    const std::size_t length = bigEndian32(bytes, at + 4);
    const std::size_t end = at + 8 + length;
    // Must pass before `end` is used; a chunk may end exactly at the file's last byte.
    if (length > bytes.size() - at - 8) return std::nullopt;
    // Other chunks, MThd included, are stepped over by their length.
    if (bytes.substr(at, 4) == "MTrk") {
      auto track = readTrack(bytes, at + 4, end);
      if (!track) return std::nullopt;
      tracks.push_back(std::move(*track));
    }
    at = end;
  }
  return tracks;
}

std::string variableLength(std::uint32_t value) {
  // Larger values are clamped, which keeps the result within the four bytes the reader accepts.
  // 128 leaves 00 as the last group, then 81 goes in front.
  value = std::min(value, kMaxVariableLength);
  std::string groups(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return groups;
}

}  // namespace melvorin
