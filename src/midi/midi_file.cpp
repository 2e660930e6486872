/*
 * Turns the raw bytes of a MIDI file into offsets: first the list of its chunks, then, for a track
 * chunk, its events one by one. readMidiLayout walks the chunk headers; a chunk it lists goes to
 * TrackEventReader, which decodes one event per call through a ByteReader that checks every read
 * against the end. The reader keeps its position and the running status between calls, so a track
 * is read in order from its start. Bytes that make no sense end the walk early.
 */
#include "midi/midi_file.h"

#include <algorithm>

namespace melvorin {

namespace {

constexpr std::uint32_t kMaxVariableLength = 0x0FFFFFFF;

// The caller makes sure that four bytes follow `at`. The cast keeps bytes from 0x80 up from being
// sign-extended over the higher ones.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

bool isChunkType(std::string_view type) {
  return std::all_of(type.begin(), type.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Reads front to back; every read fails once past `end`.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}

  std::size_t at() const { return at_; }
  bool atEnd() const { return at_ >= end_; }

  std::optional<std::uint8_t> byte() {
    if (at_ >= end_) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  // Seven bits per byte, the highest group first; a set top bit means another byte follows: 81 48
  // gives (1 << 7) | 0x48 = 200. A fourth byte with its top bit still set is refused.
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
    // Compares with what is left, since at_ + count could wrap. This needs at_ <= end_, which
    // next() ensures by testing atEnd() before it reads.
    if (end_ - at_ < count) return false;
    at_ += count;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
};

std::size_t channelDataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The rest of one event after its delta time; false when it runs past the bytes or makes no sense.
bool readEventBody(ByteReader& in, MidiEvent& event, std::uint8_t& runningStatus) {
  const auto first = in.byte();
  if (!first) return false;
  if (*first == 0xFF) {
    const auto type = in.byte();
    const auto length = in.variableLength();
    if (!type || !length) return false;
    event.status = 0xFF;
    event.metaType = *type;
    event.dataAt = in.at();
    return in.skip(*length);
  }
  if (*first == 0xF0 || *first == 0xF7) {
    const auto length = in.variableLength();
    if (!length) return false;
    event.status = *first;
    event.dataAt = in.at();
    return in.skip(*length);
  }
  // F1 to F6 and F8 to FE get here: nothing tells their length in a track, so reading ends.
  if (*first >= 0xF0) return false;
  if (*first >= 0x80) {
    runningStatus = *first;
    event.status = *first;
    event.dataAt = in.at();
    return in.skip(channelDataBytes(*first));
  }
  if (runningStatus == 0) return false;
  event.status = runningStatus;
  event.dataAt = event.statusAt;
  // The byte read as `first` was already data, so dataAt points back at it and one byte fewer is
  // left: none for C0, one for 90.
  return in.skip(channelDataBytes(runningStatus) - 1);
}

}  // namespace

std::optional<MidiLayout> readMidiLayout(std::string_view bytes, std::uint64_t fileSize) {
  MidiLayout layout;
  if (bytes.starts_with("RIFF") && bytes.size() >= 20 && bytes.substr(8, 8) == "RMIDdata") {
    layout.riff = RiffWrapper{};
    layout.headerAt = 20;
  }
  // With exactly 20 wrapped bytes the substr is empty, not out of range, and the test fails.
  if (bytes.substr(layout.headerAt, 4) != "MThd") return std::nullopt;
  std::uint64_t at = layout.headerAt;
  while (at + 8 <= bytes.size()) {
    const auto chunkAt = static_cast<std::size_t>(at);
    if (!isChunkType(bytes.substr(chunkAt, 4))) break;
    MidiChunk chunk{chunkAt, chunkAt + 8, bigEndian32(bytes, chunkAt + 4), 0};
    // Added in 64 bits, so a length near 0xFFFFFFFF cannot wrap. The end may lie past `bytes`,
    // which stops the loop.
    chunk.end = std::min<std::uint64_t>(chunk.dataAt + std::uint64_t{chunk.declaredLength}, fileSize);
    if (layout.chunks.empty() && chunk.declaredLength < 6) return std::nullopt;
    layout.chunks.push_back(chunk);
    at = chunk.end;
  }
  // Happens when "MThd" is there but its length field is cut off.
  if (layout.chunks.empty()) return std::nullopt;
  return layout;
}

TrackEventReader::TrackEventReader(std::string_view bytes, const MidiChunk& track)
    : bytes_(bytes),
      at_(track.dataAt),
      end_(static_cast<std::size_t>(std::min<std::uint64_t>(track.end, bytes.size()))) {}

bool TrackEventReader::next(MidiEvent& event) {
  ByteReader in(bytes_, at_, end_);
  if (in.atEnd()) return false;
  event = MidiEvent{};
  event.begin = in.at();
  const auto delta = in.variableLength();
  if (!delta) {
    // Makes every later call return false instead of decoding from the middle of a bad event.
    at_ = end_;
    return false;
  }
  event.delta = *delta;
  event.statusAt = in.at();
  if (!readEventBody(in, event, runningStatus_)) {
    at_ = end_;
    return false;
  }
  event.end = at_ = in.at();
  return true;
}

std::vector<MidiEvent> readTrackEvents(std::string_view bytes, const MidiChunk& track, std::size_t until) {
  std::vector<MidiEvent> events;
  TrackEventReader reader(bytes, track);
  for (MidiEvent event; reader.next(event);) {
    events.push_back(event);
    if (event.begin >= until) break;
  }
  return events;
}

// The lowest seven bits go last, without the top bit; higher groups are put in front with it: 200
// gives 81 48.
std::string variableLength(std::uint32_t value) {
  value = std::min(value, kMaxVariableLength);
  std::string groups(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return groups;
}

}  // namespace melvorin
