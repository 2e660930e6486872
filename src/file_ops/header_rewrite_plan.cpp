#include "file_ops/header_rewrite_plan.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "midi/midi_file.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

constexpr std::string_view kTrackNameBytes = "\xFF\x03";
constexpr std::uint32_t kMaxDelta = 0x0FFFFFFF;

std::string metaEvent(std::uint8_t type, std::string_view text) {
  return "\xFF"s + static_cast<char>(type) + variableLength(static_cast<std::uint32_t>(text.size())) +
         std::string(text);
}

// Title and words author as track names, the composer as a copyright notice, the maker as a text; each
// event after the first at the first one's tick.
std::string headerBlock(const std::array<std::string, 4>& texts) {
  return metaEvent(meta::kTrackName, texts[0]) + '\0' + metaEvent(meta::kTrackName, texts[1]) + '\0' +
         metaEvent(meta::kCopyright, texts[2]) + '\0' + metaEvent(meta::kText, texts[3]);
}

// A text up to its first byte that would end the scan's run, and short enough for a one-byte length.
std::string writableText(std::string_view text) {
  const auto runEnd = std::find_if_not(text.begin(), text.end(), isTextCharacter);
  return std::string(text.substr(0, std::min<std::size_t>(runEnd - text.begin(), kMaxHeaderTextSize)));
}

ExtractedTexts scanOf(std::string_view file) { return extractTexts(file.substr(0, std::min(file.size(), kHeadSize))); }

// What a scan gives for the new texts in a file that holds nothing else: the most any layout can give.
ExtractedTexts scanOfTextsAlone(const std::string& block) {
  return scanOf(std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\0\0", 23) + block + "\0\xFF\x2F\0"s);
}

// A delta time whose first byte ends the scan's last run; a leading 0x80 adds nothing to the value.
std::string separatingDelta(std::uint32_t value) {
  std::string bytes = variableLength(value);
  if (isTextCharacter(bytes[0]) && bytes.size() < 4) bytes.insert(0, 1, '\x80');
  return bytes;
}

void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

void putLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

bool isReplaceableText(const MidiEvent& event) {
  return event.metaType >= meta::kText && event.metaType <= 0x0F && event.metaType != meta::kLyric;
}

// The event that holds the first FF 03 of the scan's head, in its track.
struct Anchor {
  MidiChunk track;
  std::vector<MidiEvent> events;
  std::size_t index = 0;
  bool isTrackName = false;  // else the bytes lie inside another event, and the new texts go before it
};

// The anchor's track is read up to the first event that begins at or after `until`.
std::optional<Anchor> findAnchor(std::string_view head, const MidiLayout& layout, std::size_t trackNameAt,
                                 std::size_t until) {
  for (const MidiChunk& chunk : layout.chunks) {
    if (!chunk.isTrack(head) || trackNameAt < chunk.dataAt || trackNameAt >= chunk.end) continue;
    Anchor anchor{chunk, readTrackEvents(head, chunk, std::max(until, trackNameAt)), 0, false};
    const auto holding = std::find_if(anchor.events.begin(), anchor.events.end(), [&](const MidiEvent& event) {
      return event.begin <= trackNameAt && trackNameAt < event.end;
    });
    if (holding == anchor.events.end()) return std::nullopt;
    anchor.index = static_cast<std::size_t>(holding - anchor.events.begin());
    anchor.isTrackName = holding->statusAt == trackNameAt && holding->metaType == meta::kTrackName;
    return anchor;
  }
  return std::nullopt;
}

// The old header texts: the track name and the text events at its tick that the scan's runs read wholly;
// "@" tags among them stay, as does everything from the first lyric or other event on.
std::vector<bool> oldHeaderTexts(std::string_view head, const Anchor& anchor, std::size_t runsEnd) {
  std::vector<bool> removed(anchor.events.size(), false);
  if (!anchor.isTrackName) return removed;
  removed[anchor.index] = true;
  std::size_t from = anchor.index + 1;
  // The other three texts of an earlier rewrite go whatever they hold, even text that looks like a tag.
  const auto ofEarlierRewrite = [&](std::size_t i, int type) {
    return i < anchor.events.size() && anchor.events[i].delta == 0 && anchor.events[i].metaType == type &&
           anchor.events[i].end <= runsEnd;
  };
  if (ofEarlierRewrite(from, meta::kTrackName) && ofEarlierRewrite(from + 1, meta::kCopyright) &&
      ofEarlierRewrite(from + 2, meta::kText)) {
    for (std::size_t i = from; i < from + 3; ++i) removed[i] = true;
    from += 3;
  }
  for (std::size_t i = from; i < anchor.events.size(); ++i) {
    const MidiEvent& event = anchor.events[i];
    if (event.delta != 0 || !isReplaceableText(event) || event.end > runsEnd) break;
    removed[i] = !event.data(head).starts_with('@');
  }
  return removed;
}

// Adds the text events after the new texts, within the scan's head, that hold `marker`.
void dropMarkerLines(std::string_view head, const Anchor& anchor, std::string_view marker, std::vector<bool>& removed) {
  for (std::size_t i = anchor.index + 1; i + 1 < anchor.events.size(); ++i) {
    const MidiEvent& event = anchor.events[i];
    if (event.end > kHeadSize) break;
    if (isReplaceableText(event) && event.data(head).find(marker) != std::string_view::npos) removed[i] = true;
  }
}

struct Copy {
  std::string prefix;
  std::size_t resumeAt = 0;
};

// The new start of the file up to the point from which the source goes on unchanged: the new texts in
// place of the anchor (or before it), the removed events left out with their delta times carried on,
// and the chunk's and the RIFF wrapper's sizes corrected.
std::optional<Copy> buildCopy(std::string_view head, const MidiLayout& layout, const Anchor& anchor,
                              const std::vector<bool>& removed, const std::string& block) {
  const std::vector<MidiEvent>& events = anchor.events;
  const MidiEvent& at = events[anchor.index];
  // The new texts take the old track name's delta time; put before another event they come first, at
  // the time of the event before it, since that event's delta time may hold the bytes FF 03 itself.
  Copy copy{anchor.isTrackName ? std::string(head.substr(0, at.statusAt)) + block
                               : std::string(head.substr(0, at.begin)) + '\0' + block,
            0};
  std::size_t last = anchor.index;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (removed[i]) last = i;
  }
  const std::size_t from = anchor.isTrackName ? anchor.index + 1 : anchor.index;
  const std::size_t next = std::max(last + 1, from);
  std::uint64_t carried = 0;
  std::size_t firstDeltaAt = std::string::npos;
  std::size_t firstDeltaSize = 0;
  const auto writeDelta = [&](std::uint64_t value) {
    if (value > kMaxDelta) return false;
    if (firstDeltaAt == std::string::npos) {
      firstDeltaAt = copy.prefix.size();
      copy.prefix += separatingDelta(static_cast<std::uint32_t>(value));
      firstDeltaSize = copy.prefix.size() - firstDeltaAt;
    } else {
      copy.prefix += variableLength(static_cast<std::uint32_t>(value));
    }
    return true;
  };
  const auto deltaOf = [&](std::size_t i) { return std::uint64_t{events[i].delta}; };
  for (std::size_t i = from; i < next; ++i) {
    carried += deltaOf(i);
    if (removed[i]) continue;
    if (!writeDelta(carried)) return std::nullopt;
    carried = 0;
    copy.prefix += head.substr(events[i].statusAt, events[i].end - events[i].statusAt);
  }
  if (next < events.size()) {
    if (!writeDelta(carried + deltaOf(next))) return std::nullopt;
    copy.resumeAt = events[next].statusAt;
  } else {
    if (carried != 0) return std::nullopt;
    copy.resumeAt = events.back().end;
  }

  // RIFF chunks keep even sizes: one more 0x80 in front of a delta time adds a byte and nothing else.
  const bool oddGrowth = (copy.prefix.size() - copy.resumeAt) % 2 != 0;
  if (layout.riff && oddGrowth && firstDeltaAt != std::string::npos && firstDeltaSize < 4) {
    copy.prefix.insert(firstDeltaAt, 1, '\x80');
  }
  const auto grown = static_cast<std::int64_t>(copy.prefix.size()) - static_cast<std::int64_t>(copy.resumeAt);
  const std::int64_t trackLength = std::int64_t{anchor.track.declaredLength} + grown;
  if (trackLength < 0 || trackLength > 0xFFFFFFFF) return std::nullopt;
  putBigEndian32(copy.prefix, anchor.track.at + 4, static_cast<std::uint32_t>(trackLength));
  if (layout.riff) {
    for (const std::size_t sizeAt : {layout.riff->sizeAt, layout.riff->dataSizeAt}) {
      putLittleEndian32(copy.prefix, sizeAt, static_cast<std::uint32_t>(littleEndian32(head, sizeAt) + grown));
    }
  }
  return copy;
}

HeaderRewritePlan notRewritten(const char* reasonUtf8) { return {false, utf8ToCp1251(reasonUtf8), {}, 0, 0}; }

}  // namespace

HeaderRewritePlan planHeaderRewrite(std::string_view head, std::uint64_t fileSize, const HeaderTexts& texts) {
  const auto layout = readMidiLayout(head, fileSize);
  if (!layout) return notRewritten("не файл MIDI");
  const std::string_view scanned = head.substr(0, std::min(head.size(), kHeadSize));
  const std::size_t trackNameAt = scanned.find(kTrackNameBytes);
  if (trackNameAt == std::string_view::npos) return notRewritten("в начале файла нет названия (FF 03)");
  // The old texts and the event after them first; the whole head only when tag lines have to go.
  const std::size_t runsEnd = textRunsEnd(scanned, trackNameAt);
  auto anchor = findAnchor(head, *layout, trackNameAt, runsEnd);
  if (!anchor) return notRewritten("байты FF 03 в начале файла не принадлежат событию дорожки");

  const std::array<std::string, 4> written{writableText(texts[0]), writableText(texts[1]), writableText(texts[2]),
                                           writableText(texts[3])};
  const std::string block = headerBlock(written);
  const ExtractedTexts expected = scanOfTextsAlone(block);
  const std::array<std::string_view, 4> readable{expected.title, expected.wordsAuthor, expected.composer,
                                                 expected.madeBy};
  int cut = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) cut += readable[i] != texts[i] ? 1 : 0;

  std::vector<bool> removed = oldHeaderTexts(head, *anchor, runsEnd);
  // The scan wins over the tag lines: without a words author (or a title) it reads "@T" and then "@I" lines.
  for (const std::string_view marker : {""sv, "@T"sv, "@I"sv}) {
    if (!marker.empty()) {
      if (marker == "@T"sv) {
        anchor = findAnchor(head, *layout, trackNameAt, kHeadSize);
        removed.resize(anchor->events.size(), false);
      }
      dropMarkerLines(head, *anchor, marker, removed);
    }
    const auto copy = buildCopy(head, *layout, *anchor, removed, block);
    if (!copy) continue;
    const std::string newHead =
        copy->prefix + std::string(head.substr(std::min(copy->resumeAt, head.size()), kHeadSize));
    if (scanOf(newHead) == expected) return {true, {}, copy->prefix, copy->resumeAt, cut};
  }
  return notRewritten("сканирование копии не дало бы тексты таблицы");
}

}  // namespace melvorin
