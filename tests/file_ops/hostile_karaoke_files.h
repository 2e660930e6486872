/*
 * Builds karaoke files with awkward layouts in memory, each paired with the old events that a
 * header rewrite should replace. The small helpers feed one another: notesAndLyrics gives the
 * music, plainSong puts four texts before it, withTrackCount corrects the header and riffWrapped
 * encloses finished bytes. hostileFiles joins them into one list and corrects the count of the
 * unwrapped files last. The count has to be set before wrapping, because withTrackCount works at
 * fixed offsets from the start of the MIDI data.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "scan/midi_head_builder.h"

namespace melvorin::test {

using namespace std::string_literals;

// A karaoke file that common readers take but a strict one may not, or whose layout has tripped the
// header rewrite: each is rewritten, and its copy must read back the new texts and keep everything else.
struct HostileFile {
  const char* name;
  std::string bytes;
  // The events the new texts replace, as mido names them (see midi_copy_check.h).
  std::vector<std::string> replaced;
  bool midoReads = true;  // false for a file cut short, which mido refuses
};

// Each entry is the event's type name, a space and its text, in the order the events stand in
// plainSong.
inline const std::vector<std::string> kPlainSongTexts = {"track_name Old title", "text Old author", "text Old composer",
                                                         "text Old maker"};

// Notes and a tempo after the texts; a first lyric at the delta time 0x48, the byte of "H".
inline std::string notesAndLyrics() {
  // Placed right after a text, the H follows the text's last letter, so a reader that ignored the
  // length byte would take it for one more letter. The event 60 3C 00 has no status byte: it
  // reuses the 0x90 before it, and its velocity 0 ends the note.
  return "\x48\xFF\x05\x05Hello"s + "\x00\xFF\x51\x03\x07\xA1\x20"s + "\x00\x90\x3C\x40"s + "\x60\x3C\x00"s +
         "\x20\xFF\x05\x05world"s;
}

inline MidiHeadBuilder plainSong() {
  // Handed back as a builder and not as bytes, so callers can add events or another track before
  // build().
  MidiHeadBuilder song;
  song.trackName("Old title").text("Old author").text("Old composer").text("Old maker").raw(notesAndLyrics());
  return song;
}

// The file with its header's track count set to the tracks it holds (the builder always says two).
inline std::string withTrackCount(std::string file) {
  int tracks = 0;
  // Chunks start after the 14-byte header, and the loop ends once fewer than eight bytes are left.
  // Trailing bytes do no harm: 1A 1A 1A 1A read as a tag is no MTrk, and read as a length it moves
  // past the end. A track cut short is still counted, since its tag is seen first.
  for (std::size_t at = 14; at + 8 <= file.size();) {
    if (file.compare(at, 4, "MTrk") == 0) ++tracks;
    std::size_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(file[at + 4 + i]);
    at += 8 + length;
  }
  // The count is big-endian in bytes 10 and 11, so the file must start with MThd and not with a
  // RIFF wrapper.
  file[10] = static_cast<char>(tracks >> 8);
  file[11] = static_cast<char>(tracks);
  return file;
}

inline std::string riffWrapped(const std::string& midi) {
  // The two sizes start as zeros at offsets 4 and 16 and are filled in once the total is known;
  // the MIDI data begins at 20.
  std::string riff = "RIFF"s + std::string(4, '\0') + "RMIDdata"s + std::string(4, '\0') + midi;
  // RIFF pads chunks to an even size. The pad byte counts in the outer size but not in the data
  // size: 101 bytes of MIDI give 122 in all, so 114 is stored at 4 and 101 at 16.
  if (midi.size() % 2 != 0) riff += '\0';
  const auto putLittleEndian = [&riff](std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) riff[at + i] = static_cast<char>(value >> (8 * i));
  };
  putLittleEndian(4, riff.size() - 8);
  putLittleEndian(16, midi.size());
  return riff;
}

inline std::vector<HostileFile> hostileFiles() {
  // A note held for 128 ticks, its delta written as 81 00, for entries that need a further track
  // to be kept.
  const std::string soloTrack = "\x00\x90\x40\x40\x81\x00\x80\x40\x00"s;
  std::string cutShort = plainSong().raw("\x10\x90\x3C\x40\x10\x3C\x00\x10\x3E\x40"s).build();
  // The chunk's stored length stays as it was and now runs past the end. The ten bytes of notes
  // added above take the cut, so the texts stay whole.
  cutShort.resize(cutShort.size() - 8);
  // In the entries, substr(14) drops the file header and keeps a whole track chunk, while
  // substr(22) also drops the chunk's tag and length, leaving bare events for raw(). "abc" is a
  // separate literal because \x03abc would be read as one hex escape. FF 03 as a delta is 127 *
  // 128 + 3 = 16259 ticks, and the sequencer-specific event carries FF 03 as mere data. Titles of
  // 128 and 16384 bytes are the shortest whose lengths need two and three bytes: 81 00 and 81 80
  // 00.
  std::vector<HostileFile> files = {
      {"plain layout, first lyric at the delta H", plainSong().nextTrack().raw(soloTrack).build(), kPlainSongTexts},
      {"the event after the texts at a delta that is a letter",
       plainSong().raw("\x2E\xFF\x01\x04late"s).raw("\x81\x48\x90\x3C\x40"s).build(), kPlainSongTexts},
      {"texts at later ticks",
       MidiHeadBuilder()
           .trackName("Old title")
           .raw("\x05\xFF\x01\x0AOld author"s)
           .raw("\x07\xFF\x01\x0COld composer"s)
           .raw(notesAndLyrics())
           .build(),
       {"track_name Old title"}},
      {"27 bytes after the last track", plainSong().build() + std::string(27, '\x1A'), kPlainSongTexts},
      {"an unknown chunk between the tracks",
       plainSong().build() + "XFIH\0\0\0\x03"s + "abc" + MidiHeadBuilder().raw(soloTrack).build().substr(14),
       kPlainSongTexts},
      {"running status going on after a meta event",
       MidiHeadBuilder()
           .raw("\x00\x90\x3C\x40"s)
           .raw("\x00\xFF\x51\x03\x07\xA1\x20"s)
           .raw("\x10\x3C\x00"s)
           .trackName("Old title")
           .text("Old author")
           .raw("\x10\xFF\x05\x02la\x10\x3E\x40\x10\x3E\x00"s)
           .build(),
       {"track_name Old title", "text Old author"}},
      {"RIFF wrapper", riffWrapped(withTrackCount(plainSong().build())), kPlainSongTexts},
      {"RIFF wrapper of an odd size",
       riffWrapped(withTrackCount(MidiHeadBuilder().trackName("Old title!").raw(notesAndLyrics()).build())),
       {"track_name Old title!"}},
      {"cut short after the header texts", cutShort, kPlainSongTexts, false},
      {"several tracks, the track name in the second",
       MidiHeadBuilder().raw("\x00\xFF\x51\x03\x07\xA1\x20"s).nextTrack().raw(plainSong().build().substr(22)).build(),
       kPlainSongTexts},
      {"SysEx and channel pressure before the track name",
       MidiHeadBuilder()
           .raw("\x00\xF0\x05\x7E\x7F\x09\x01\xF7"s)
           .raw("\x00\xD0\x40"s)
           .raw(plainSong().build().substr(22))
           .build(),
       kPlainSongTexts},
      {"FF 03 inside a sequencer-specific event",
       MidiHeadBuilder()
           .raw("\x00\xFF\x7F\x04\x00\xFF\x03\x41"s)
           .trackName("Old title")
           .text("Old author")
           .raw(notesAndLyrics())
           .build(),
       {}},
      {"FF 03 as a delta time",
       MidiHeadBuilder()
           .raw("\x00\x90\x3C\x40"s)
           .raw("\xFF\x03\x3C\x00"s)
           .trackName("Old title")
           .raw(notesAndLyrics())
           .build(),
       {}},
      {"every text type after the track name",
       MidiHeadBuilder()
           .trackName("Old title")
           .metaEvent(0x04, "Piano")
           .metaEvent(0x06, "Verse")
           .metaEvent(0x0F, "Other")
           .raw(notesAndLyrics())
           .build(),
       {"track_name Old title", "instrument_name Piano", "marker Verse", "unknown_meta_15 Other"}},
      {"a fourth text after the track name, beyond the scan's runs",
       MidiHeadBuilder()
           .trackName("Old title")
           .text("Old author")
           .text("Old composer")
           .text("Old maker")
           .text("Fourth")
           .raw(notesAndLyrics())
           .build(),
       kPlainSongTexts},
      {"a lyric at the track name's tick",
       MidiHeadBuilder().trackName("Old title").metaEvent(0x05, "La").text("Old author").raw(notesAndLyrics()).build(),
       {"track_name Old title"}},
      {"an old title of 128 bytes",
       MidiHeadBuilder().trackName(std::string(128, 'T')).text("Old author").raw(notesAndLyrics()).build(),
       {"track_name " + std::string(128, 'T'), "text Old author"}},
      {"an old title of 16384 bytes",
       MidiHeadBuilder().trackName(std::string(16384, 'T')).text("Old author").raw(notesAndLyrics()).build(),
       {"track_name " + std::string(16384, 'T')}},
      {"Soft Karaoke tags",
       MidiHeadBuilder()
           .trackName("Soft Karaoke")
           .text("@KMIDI KARAOKE FILE")
           .text("@V0100")
           .text("@LENGL")
           .text("@TSong title")
           .text("@TPerformer")
           .raw(notesAndLyrics())
           .nextTrack()
           .trackName("Words")
           .raw("\x10\xFF\x01\x04\\Sun"s)
           .build(),
       {"track_name Soft Karaoke"}},
      {"Cyrillic old texts",
       MidiHeadBuilder()
           .trackName(utf8ToCp1251("Старое название"))
           .text(utf8ToCp1251("Старый автор"))
           .raw(notesAndLyrics())
           .build(),
       {"track_name " + utf8ToCp1251("Старое название"), "text " + utf8ToCp1251("Старый автор")}},
  };
  for (HostileFile& file : files) {
    // Wrapped files start with RIFF and are passed over; their count was set before wrapping.
    if (file.bytes.starts_with("MThd")) file.bytes = withTrackCount(std::move(file.bytes));
  }
  return files;
}

}  // namespace melvorin::test
