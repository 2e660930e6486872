/*
 * Checks how the bytes of a MIDI file become sound events in seconds and sung syllables, and how
 * those are written out as text. The files are mostly built in memory, so that each expected time
 * can be worked out by hand from ticks and tempo. The last test compares the length of real files
 * with that of another reader.
 */
#include "player/song_timeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "player/lrc_text.h"
#include "song_builder.h"
#include "support/program_output.h"

namespace melvorin {
namespace {

using test::SongBuilder;

std::vector<double> noteOnTimes(const SongTimeline& song) {
  std::vector<double> times;
  // The low four bits of a status are the channel, so the mask finds note-ons on every channel.
  // One with velocity 0 would be counted too.
  for (const SoundEvent& event : song.sound)
    if ((event.status & 0xF0) == 0x90) times.push_back(event.time);
  return times;
}

// Times computed here from the tempo segments, apart from the timeline's own arithmetic.
TEST(SongTimeline, NotesAtTheirTimesUnderTempoChangesDivisionsAndFormats) {
  // 480 ticks a quarter; 120 beats a minute, then 60 from tick 960, then 240 from tick 1440.
  const std::string format1 = SongBuilder(480)
                                  .tempo(0, 500000)
                                  .tempo(960, 1000000)
                                  .tempo(480, 250000)
                                  .nextTrack()
                                  .channel(0, 0x90, 60, 100)
                                  .channel(960, 0x90, 62, 100)  // tick 960: 1 s
                                  .channel(480, 0x90, 64, 100)  // tick 1440: 1 s + 1 s
                                  .channel(480, 0x80, 64, 0)    // tick 1920: 2 s + 0.25 s
                                  .build();
  // The tempo events stand in the first track and the notes in the second, so the times come out
  // right only if tempo applies across tracks.
  SongTimeline song = buildTimeline(format1);
  EXPECT_EQ(song.format, 1);
  EXPECT_EQ(song.tracks, 2);
  const std::vector<double> times = noteOnTimes(song);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_DOUBLE_EQ(times[0], 0);
  EXPECT_DOUBLE_EQ(times[1], 1.0);
  EXPECT_DOUBLE_EQ(times[2], 2.0);
  // The length reaches to the note-off at tick 1920, later than the last note-on at 2 s.
  EXPECT_DOUBLE_EQ(song.length, 2.25);

  // Format 0, 96 ticks a quarter, the default tempo of 120 beats a minute, running status.
  const std::string format0 = SongBuilder(96, 0)
                                  .channel(0, 0xC0, 5)
                                  .channel(48, 0x91, 60, 90)
                                  .raw(48, std::string("\x3C\x00", 2))  // the same status: the note ends
                                  .tempo(0, 400000)
                                  .raw(96, std::string("\x3E\x50", 2))  // running status after a meta event
                                  .build();
  song = buildTimeline(format0);
  // The tempo event is no sound event, and the note ended by velocity 0 is still one, which makes
  // four. The check comes first because the lines below index into the list.
  ASSERT_EQ(song.sound.size(), 4u);
  EXPECT_EQ(song.sound[0].status, 0xC0);
  EXPECT_DOUBLE_EQ(song.sound[1].time, 0.25);
  // 48 ticks of 96 are half a quarter, 0.25 s, so the second note event falls at 0.5 s.
  EXPECT_DOUBLE_EQ(song.sound[2].time, 0.5);
  EXPECT_EQ(song.sound[3].data1, 0x3E);
  // The tempo changes at tick 96, and the next 96 ticks are one quarter of 400000 microseconds.
  // The data bytes there carry no status, so 0x91 has to survive the meta event between them.
  EXPECT_DOUBLE_EQ(song.sound[3].time, 0.5 + 0.4);

  // SMPTE: 25 frames of 40 ticks, a millisecond a tick, whatever the tempo says.
  song = buildTimeline(SongBuilder(0xE728).tempo(0, 1000000).channel(1500, 0x90, 60, 1).build());
  // The high byte 0xE7 is -25 as a signed byte, and the low byte 0x28 is 40. That makes 1000 ticks
  // a second, so tick 1500 is 1.5 s.
  EXPECT_DOUBLE_EQ(noteOnTimes(song).at(0), 1.5);
}

TEST(SongTimeline, ReadsLenientlyAndRefusesWhatIsNoMidi) {
  const std::string song = SongBuilder(96).channel(96, 0x90, 60, 100).build();
  // The RIFF wrapper, and bytes after the last track.
  const std::string riff = "RIFF" + std::string("\0\0\0\0", 4) + "RMIDdata" + std::string("\0\0\0\0", 4) + song;
  // The sizes in the RIFF wrapper are all zero, so the song must be found without them. Neither
  // the wrapper nor the 27 bytes behind the song may shift the note from 0.5 s.
  for (const std::string& bytes : {riff, song + std::string(27, '\x55')}) {
    EXPECT_EQ(noteOnTimes(buildTimeline(bytes)), std::vector<double>{0.5});
  }
  for (const std::string& bytes : {std::string("not a song"), std::string()}) {
    // Plain text and an empty file are both refused with a Failure, not read as a song without
    // events.
    EXPECT_THROW(buildTimeline(bytes), Failure);
  }
  // Cut short: the events that are whole still play.
  const std::string cut = song.substr(0, song.size() - 4);
  // The four bytes cut off are the end-of-track event, so the track header promises more than the
  // file holds, while the note itself is whole.
  EXPECT_EQ(noteOnTimes(buildTimeline(cut)).size(), 1u);
}

// The part of a syllable that the layouts are compared by, without its time. A paragraph start is
// a line start as well, so {true, true} opens a verse and {true, false} only a line.
struct Words {
  std::string text;
  bool line;
  bool paragraph;
  bool operator==(const Words&) const = default;
};
// Lets a failed comparison show the words with karaoke marks, a backslash for a verse and a slash
// for a line. The paragraph is tested first, since its line flag is set too.
std::ostream& operator<<(std::ostream& out, const Words& w) {
  return out << (w.paragraph ? "\\" : w.line ? "/" : "") << w.text;
}

std::vector<Words> words(const SongTimeline& song) {
  std::vector<Words> all;
  for (const Syllable& s : song.lyrics) all.push_back({s.text, s.startsLine, s.startsParagraph});
  return all;
}

TEST(SongTimeline, TheWordsOfEveryLayout) {
  struct Case {
    const char* name;
    std::string file;
    LyricsSource source;
    std::vector<Words> expected;
  };
  // The same word is given once in these bytes and once in UTF-8, and both must come out as the
  // same UTF-8 text.
  const std::string cyrillic = utf8ToCp1251("При");
  // A break at the end of a text belongs to the syllable after it: "lo\r" keeps "lo" on its line
  // and puts "world" on a new one, and the two breaks after "world" make "again" open a verse. The
  // first syllable of a song opens a verse even without a mark.
  const std::vector<Case> cases = {
      {"Soft Karaoke: the Words track, tags hidden",
       SongBuilder(96)
           .text(0, "@KMIDI KARAOKE FILE")
           .nextTrack()
           .trackName(0, "Words")
           .text(0, "@LENGL")
           .text(0, "@TTitle")
           .text(10, "\\Twin")
           .text(10, "kle ")
           .text(10, "/star")
           .text(10, "\\Up")
           .nextTrack()
           .lyric(0, "ignored: the Words track wins")
           .build(),
       LyricsSource::SoftKaraoke,
       {{"Twin", true, true}, {"kle ", false, false}, {"star", true, false}, {"Up", true, true}}},
      {"lyric events with line breaks",
       SongBuilder(96)
           .text(0, "title")
           .lyric(0, "Hel")
           .lyric(10, "lo\r")
           .lyric(10, "world\r\n\r\n")
           .lyric(10, "again")
           .build(),
       LyricsSource::LyricEvents,
       {{"Hel", true, true}, {"lo", false, false}, {"world", true, false}, {"again", true, true}}},
      {"a break standing alone opens the next line",
       SongBuilder(96).lyric(0, "a").lyric(10, "\n").lyric(10, "b").build(),
       LyricsSource::LyricEvents,
       {{"a", true, true}, {"b", true, false}}},
      {"two breaks before a text open a verse",
       SongBuilder(96).lyric(0, "a").lyric(10, "\r\n\r\nb").lyric(10, "\nc").build(),
       LyricsSource::LyricEvents,
       {{"a", true, true}, {"b", true, true}, {"c", true, false}}},
      {"text events when the file has no lyrics",
       SongBuilder(96).text(0, "@Ttag").text(10, "One ").text(10, "/two").build(),
       LyricsSource::TextEvents,
       {{"One ", true, true}, {"two", true, false}}},
      {"Windows-1251", SongBuilder(96).lyric(0, cyrillic).build(), LyricsSource::LyricEvents, {{"При", true, true}}},
      {"UTF-8",
       SongBuilder(96).lyric(0, "При").lyric(1, "вет").build(),
       LyricsSource::LyricEvents,
       {{"При", true, true}, {"вет", false, false}}},
      {"no words", SongBuilder(96).channel(0, 0x90, 60, 1).build(), LyricsSource::None, {}},
  };
  for (const Case& c : cases) {
    const SongTimeline song = buildTimeline(c.file);
    // The source is checked apart from the words, because the same words could have been taken
    // from the wrong kind of event.
    EXPECT_EQ(song.lyricsSource, c.source) << c.name;
    EXPECT_EQ(words(song), c.expected) << c.name;
  }
}

TEST(SongTimeline, LrcAndSyllableTimes) {
  // 96 ticks are 0.5 s, so 9600 are 50 s and 96 * 12000 are 6000 s. The syllables fall at 0, 0.5,
  // 50.5 and 6050.5 s.
  const SongTimeline song = buildTimeline(
      SongBuilder(96).lyric(0, "\\La ").lyric(96, "la").lyric(9600, "/Fin").lyric(96 * 12000, "\\End").build());
  // 6050.5 s is written as 100:50.50, so minutes go past 99 and do not turn into hours. Each line
  // opens with its own time, repeated for its first syllable, and an empty line stands before a
  // new verse.
  EXPECT_EQ(lrcText(song),
            "[00:00.00]<00:00.00>La <00:00.50>la\n[00:50.50]<00:50.50>Fin\n\n[100:50.50]<100:50.50>End\n");
  // This form has one syllable a line and keeps the marks and the spaces of the text.
  EXPECT_EQ(timedSyllables(song), "00:00.00\t\\La \n00:00.50\tla\n00:50.50\t/Fin\n100:50.50\t\\End\n");
  // Before the first syllable there is none, given as -1. A syllable holds from its own start, 0.5
  // s included, until the next one, and the last holds for good.
  EXPECT_EQ(syllableAt(song, -1), -1);
  EXPECT_EQ(syllableAt(song, 0.49), 0);
  EXPECT_EQ(syllableAt(song, 0.5), 1);
  EXPECT_EQ(syllableAt(song, 1e9), 3);
}

// mido, an independent MIDI reader, gives the same length for the real files.
TEST(SongTimeline, TheLengthOfRealFilesAsMidoReadsThem) {
  for (const char* name : {"Negra_Sombra.kar", "twinkle.kar"}) {
    const std::string path = std::string(MELVORIN_FIXTURES_DIR) + "/" + name;
    // The path goes in as an argument of its own, not as part of the Python text, so no quoting is
    // needed.
    const test::ProgramOutput mido = test::runProgram(
        "/usr/bin/python3", {"-c", "import sys, mido; print(mido.MidiFile(sys.argv[1]).length)", path});
    // A machine without the Python module fails the test here, before its output is read as a
    // number.
    ASSERT_TRUE(mido.started && mido.status == 0) << "python3-mido is needed";
    std::string bytes;
    {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      char buffer[65536];
      // Reads until fread() gives nothing, appending only the bytes it got, as the last piece is
      // shorter than the buffer.
      for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
      std::fclose(file);
    }
    const SongTimeline song = buildTimeline(bytes);
    // One millisecond is allowed for, as the two readers add up their times separately.
    EXPECT_NEAR(song.length, std::stod(mido.out), 0.001) << name;
    EXPECT_FALSE(song.lyrics.empty()) << name;
  }
}

}  // namespace
}  // namespace melvorin
