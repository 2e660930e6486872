#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "platform/file_system.h"
#include "player/lrc_text.h"

namespace melvorin::cli {

namespace {

struct LyricsArguments {
  std::string song;
  bool lrc = false;
};

int runLyrics(const LyricsArguments& arguments, std::ostream& out) {
  const SongTimeline song = readSongTimeline(systemFileSystem(), arguments.song);
  out << (arguments.lrc ? lrcText(song) : timedSyllables(song));
  return kExitOk;
}

}  // namespace

CommandAction lyricsCommand(CLI::App& command) {
  command.description("print the timed words of a karaoke file (UTF-8)");
  command.footer(
      "Without --lrc, one syllable a line: its time (mm:ss.xx), a tab, and the syllable, with \"/\" before the "
      "first of a line and \"\\\" before the first of a verse. With --lrc, enhanced LRC: [mm:ss.xx] per line and "
      "<mm:ss.xx> before each syllable.");
  auto arguments = std::make_shared<LyricsArguments>();
  command.add_option("FILE.kar", arguments->song, "the karaoke (MIDI) file to read")->required();
  command.add_flag("--lrc", arguments->lrc, "print LRC lines instead of syllables");
  return [arguments](std::ostream& out, std::ostream&) { return runLyrics(*arguments, out); };
}

}  // namespace melvorin::cli
