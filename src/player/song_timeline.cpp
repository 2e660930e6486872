#include "player/song_timeline.h"

#include <algorithm>

#include "midi/midi_file.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"

namespace melvorin {

namespace {

using meta::kLyric;
using meta::kTempo;
using meta::kText;
using meta::kTrackName;

// An event of a track at its absolute tick: the few meta events the timeline keeps.
struct TickedEvent {
  std::uint64_t tick = 0;
  int track = 0;
  MidiEvent event;
};

// Items that stand track after track, each track's in time order, put in time order; items at one time
// keep the order of their tracks. `bounds` are where the tracks start, and where the last one ends.
template <class Item, class Earlier>
void mergeTracks(std::vector<Item>& items, std::vector<std::size_t> bounds, Earlier earlier) {
  while (bounds.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t i = 0; i + 2 < bounds.size(); i += 2) {
      const auto at = [&](std::size_t k) { return items.begin() + static_cast<std::ptrdiff_t>(bounds[k]); };
      std::inplace_merge(at(i), at(i + 1), at(i + 2), earlier);
      merged.push_back(bounds[i + 2]);
    }
    if (bounds.size() % 2 == 0) merged.push_back(bounds.back());
    bounds = std::move(merged);
  }
}

bool tickEarlier(const TickedEvent& a, const TickedEvent& b) { return a.tick < b.tick; }

// What the first reading of a track keeps: how many of its events the song takes, and its last tick.
struct TrackSummary {
  const MidiChunk* chunk = nullptr;
  std::size_t events = 0;
  std::uint64_t lastTick = 0;
};

std::uint16_t bigEndian16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                    static_cast<std::uint8_t>(bytes[at + 1]));
}

[[noreturn]] void notMidi() { throw Failure::conversion(utf8ToCp1251("Файл не является файлом MIDI (караоке).")); }

// Ticks to seconds: quarter notes under the tempo map, or SMPTE frames, which no tempo changes.
class TickClock {
 public:
  TickClock(std::uint16_t division, const std::vector<TempoChange>& tempos) : tempos_(tempos) {
    if (division & 0x8000) {
      const int frames = -static_cast<std::int8_t>(division >> 8);
      const double perSecond = frames == 29 ? 29.97 : frames;
      smpteTicksPerSecond_ = perSecond * (division & 0xFF);
      if (smpteTicksPerSecond_ <= 0) smpteTicksPerSecond_ = 1;
    } else {
      ticksPerQuarter_ = std::max<int>(division, 1);
    }
  }
  double seconds(std::uint64_t tick) const {
    const auto after = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                                        [](std::uint64_t t, const TempoChange& change) { return t < change.tick; });
    std::size_t at = static_cast<std::size_t>(after - tempos_.begin()) - 1;
    return seconds(tick, at);
  }
  // `at` is the tempo in force at an earlier tick, or 0; it becomes the one at `tick`.
  double seconds(std::uint64_t tick, std::size_t& at) const {
    if (smpteTicksPerSecond_ > 0) return static_cast<double>(tick) / smpteTicksPerSecond_;
    while (at + 1 < tempos_.size() && tempos_[at + 1].tick <= tick) ++at;
    const TempoChange& tempo = tempos_[at];
    return tempo.seconds +
           static_cast<double>(tick - tempo.tick) * tempo.microsecondsPerQuarter / 1e6 / ticksPerQuarter_;
  }
  double secondsPerTick(std::uint32_t microsecondsPerQuarter) const {
    return smpteTicksPerSecond_ > 0 ? 1 / smpteTicksPerSecond_ : microsecondsPerQuarter / 1e6 / ticksPerQuarter_;
  }

 private:
  const std::vector<TempoChange>& tempos_;
  int ticksPerQuarter_ = 96;
  double smpteTicksPerSecond_ = 0;
};

// Ticks to seconds for ticks that only grow: the tempo in force is found by walking on, not by a search
// for every event.
class TempoCursor {
 public:
  explicit TempoCursor(const TickClock& clock) : clock_(clock) {}
  double seconds(std::uint64_t tick) { return clock_.seconds(tick, at_); }

 private:
  const TickClock& clock_;
  std::size_t at_ = 0;
};

// The file's texts in one encoding: UTF-8 when every text with a byte above ASCII is UTF-8.
class TextDecoder {
 public:
  explicit TextDecoder(bool utf8) : utf8_(utf8) {}
  std::string operator()(std::string_view text) const { return utf8_ ? std::string(text) : cp1251ToUtf8(text); }

 private:
  bool utf8_;
};

std::string_view metaText(std::string_view bytes, const MidiEvent& event) { return event.data(bytes); }

// Line breaks at one end of a text, taken off it: CR LF, LF and a lone CR count one each.
int takeBreaks(std::string_view& text, bool front) {
  int breaks = 0;
  while (!text.empty()) {
    const char c = front ? text.front() : text.back();
    if (c != '\r' && c != '\n') break;
    const bool pair = front ? text.starts_with("\r\n") : text.ends_with("\r\n");
    ++breaks;
    if (front) {
      text.remove_prefix(pair ? 2 : 1);
    } else {
      text.remove_suffix(pair ? 2 : 1);
    }
  }
  return breaks;
}

// Words as the karaoke conventions mark them: "\" opens a verse and "/" a line at the start of a text;
// a line break before a text opens a line, one after it ends the line, two make a blank line between
// verses.
class LyricsCollector {
 public:
  LyricsCollector(std::vector<Syllable>& out, const TextDecoder& decode) : out_(out), decode_(decode) {}

  void add(double time, std::string_view raw) {
    bool line = pendingLine_ || out_.empty();
    bool paragraph = pendingParagraph_ || out_.empty();
    pendingLine_ = pendingParagraph_ = false;
    if (raw.starts_with('\\')) {
      line = paragraph = true;
      raw.remove_prefix(1);
    } else if (raw.starts_with('/')) {
      line = true;
      raw.remove_prefix(1);
    }
    const int leading = takeBreaks(raw, true);
    const int trailing = takeBreaks(raw, false);
    line = line || leading > 0;
    paragraph = paragraph || leading > 1;
    std::string text(raw);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.empty()) {
      // A break alone belongs to the next syllable.
      pendingLine_ = !out_.empty() && (line || trailing > 0);
      pendingParagraph_ = !out_.empty() && (paragraph || trailing > 1);
      return;
    }
    out_.push_back({time, decode_(text), line, paragraph});
    pendingLine_ = trailing > 0;
    pendingParagraph_ = trailing > 1;
  }

 private:
  std::vector<Syllable>& out_;
  const TextDecoder& decode_;
  bool pendingLine_ = false;
  bool pendingParagraph_ = false;
};

bool isTag(std::string_view text) { return text.starts_with("@"); }

}  // namespace

SongTimeline buildTimeline(std::string_view bytes) {
  const std::optional<MidiLayout> layout = readMidiLayout(bytes, bytes.size());
  if (!layout) notMidi();
  const MidiChunk& header = layout->chunks.front();
  if (header.end < header.dataAt + 6) notMidi();
  SongTimeline song;
  song.format = bigEndian16(bytes, header.dataAt);
  const std::uint16_t division = bigEndian16(bytes, header.dataAt + 4);

  // The tracks are read twice, so that no event need be held: first for the tempo map, the track names
  // and the texts, then for the channel messages at their times. A format-2 file's tracks are songs one
  // after another, which players rarely take: they are read like format 1.
  std::vector<TrackSummary> tracks;
  std::vector<std::string_view> trackNames;
  std::vector<TickedEvent> tempoEvents;
  std::vector<TickedEvent> texts;
  std::vector<std::size_t> tempoBounds{0};
  std::vector<std::size_t> textBounds{0};
  std::size_t total = 0;
  for (const MidiChunk& chunk : layout->chunks) {
    if (!chunk.isTrack(bytes) || total >= kMaxSongEvents) continue;
    const int track = song.tracks++;
    TrackSummary& summary = tracks.emplace_back();
    summary.chunk = &chunk;
    trackNames.emplace_back();
    TrackEventReader reader(bytes, chunk);
    std::uint64_t tick = 0;
    for (MidiEvent event; total < kMaxSongEvents && reader.next(event); ++total, ++summary.events) {
      tick += event.delta;
      if (event.metaType == kTrackName && trackNames.back().empty()) trackNames.back() = metaText(bytes, event);
      if (event.metaType == kTempo && event.end - event.dataAt >= 3) tempoEvents.push_back({tick, track, event});
      if (event.metaType == kText || event.metaType == kLyric) texts.push_back({tick, track, event});
    }
    summary.lastTick = tick;
    tempoBounds.push_back(tempoEvents.size());
    textBounds.push_back(texts.size());
  }

  // The tempo map from the tempo events of all tracks, in the order the song meets them.
  mergeTracks(tempoEvents, tempoBounds, tickEarlier);
  song.tempos.push_back({});
  TickClock clock(division, song.tempos);
  for (const TickedEvent& e : tempoEvents) {
    const std::string_view data = e.event.data(bytes);
    const std::uint32_t tempo = static_cast<std::uint8_t>(data[0]) << 16 | static_cast<std::uint8_t>(data[1]) << 8 |
                                static_cast<std::uint8_t>(data[2]);
    if (tempo == 0) continue;
    TempoChange& last = song.tempos.back();
    if (e.tick == last.tick) {
      last.microsecondsPerQuarter = tempo;
    } else {
      const double seconds =
          last.seconds + static_cast<double>(e.tick - last.tick) * clock.secondsPerTick(last.microsecondsPerQuarter);
      song.tempos.push_back({e.tick, seconds, tempo});
    }
  }

  // Which words the song shows: the Soft Karaoke layout (the "Words" track's texts, "@" tags hidden),
  // else the lyric events, else the text events that are not tags; the first of these the file has.
  int wordsTrack = -1;
  for (int t = 0; t < static_cast<int>(trackNames.size()) && wordsTrack < 0; ++t)
    if (trackNames[static_cast<std::size_t>(t)] == "Words") wordsTrack = t;
  const auto words = [&](const TickedEvent& e, LyricsSource source) {
    if (e.event.metaType != kText && e.event.metaType != kLyric) return false;
    const std::string_view text = metaText(bytes, e.event);
    switch (source) {
      case LyricsSource::SoftKaraoke:
        return e.event.metaType == kText && e.track == wordsTrack && !isTag(text);
      case LyricsSource::LyricEvents:
        return e.event.metaType == kLyric;
      case LyricsSource::TextEvents:
        return e.event.metaType == kText && !isTag(text);
      case LyricsSource::None:
        break;
    }
    return false;
  };
  for (const LyricsSource source : {LyricsSource::SoftKaraoke, LyricsSource::LyricEvents, LyricsSource::TextEvents}) {
    if (std::any_of(texts.begin(), texts.end(), [&](const TickedEvent& e) { return words(e, source); })) {
      song.lyricsSource = source;
      break;
    }
  }
  mergeTracks(texts, textBounds, tickEarlier);
  std::erase_if(texts, [&](const TickedEvent& e) { return !words(e, song.lyricsSource); });
  const bool allUtf8 = std::all_of(texts.begin(), texts.end(),
                                   [&](const TickedEvent& e) { return isValidUtf8(metaText(bytes, e.event)); });
  const TextDecoder decode(allUtf8);
  LyricsCollector lyrics(song.lyrics, decode);
  TempoCursor textTempo(clock);
  for (const TickedEvent& e : texts) lyrics.add(textTempo.seconds(e.tick), metaText(bytes, e.event));
  if (song.lyrics.empty()) song.lyricsSource = LyricsSource::None;

  // The channel messages track by track, each track in time already; then the tracks merged pairwise,
  // keeping the order of the tracks for messages at one time.
  song.sound.reserve(total);
  std::vector<std::size_t> bounds{0};
  for (const TrackSummary& track : tracks) {
    TempoCursor tempo(clock);
    TrackEventReader reader(bytes, *track.chunk);
    std::uint64_t tick = 0;
    MidiEvent event;
    for (std::size_t i = 0; i < track.events && reader.next(event); ++i) {
      tick += event.delta;
      if (event.metaType >= 0 || event.status < 0x80 || event.status >= 0xF0) continue;
      const std::string_view data = bytes.substr(event.dataAt, event.end - event.dataAt);
      song.sound.push_back({tempo.seconds(tick), event.status,
                            data.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(data[0]),
                            data.size() < 2 ? std::uint8_t{0} : static_cast<std::uint8_t>(data[1])});
    }
    song.length = std::max(song.length, clock.seconds(track.lastTick));
    bounds.push_back(song.sound.size());
  }
  mergeTracks(song.sound, bounds, [](const SoundEvent& a, const SoundEvent& b) { return a.time < b.time; });
  return song;
}

SongTimeline readSongTimeline(FileSystem& files, const std::string& path, FileSource source) {
  const FileBytes bytes = readFileFrom(files, path, source, kMaxSongFileSize);
  return buildTimeline(bytes.view());
}

int syllableAt(const SongTimeline& song, double time) {
  const auto after = std::upper_bound(song.lyrics.begin(), song.lyrics.end(), time,
                                      [](double t, const Syllable& syllable) { return t < syllable.time; });
  return static_cast<int>(after - song.lyrics.begin()) - 1;
}

}  // namespace melvorin
