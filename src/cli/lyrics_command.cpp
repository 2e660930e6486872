/*
 * Adds the lyrics command to a CLI11 subcommand and returns its action, which reads a karaoke file
 * into a timeline and prints it as LRC or one syllable at a time.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "platform/file_system.h"
#include "player/lrc_text.h"

namespace melvorin::cli {

namespace {

struct LyricsArguments {
  std::string song;
  bool lrc = false;
};

int runLyrics(const LyricsArguments& arguments, std::ostream& out) {
  // The whole timeline is read before anything is printed, so a read that throws leaves out
  // without partial text.
  const SongTimeline song = readSongTimeline(systemFileSystem(), arguments.song, FileSource::AnyFile);
  out << (arguments.lrc ? lrcText(song) : timedSyllables(song));
  return kExitOk;
}

}  // namespace

CommandAction lyricsCommand(CLI::App& command) {
  command.description("печатает слова караоке-файла с их временем (UTF-8)");
  command.footer(
      "Без --lrc — по слогу в строке: время (мм:сс.сс), табуляция и слог; перед первым слогом строки стоит «/», "
      "перед первым слогом куплета — «\\». С --lrc — расширенный LRC: [мм:сс.сс] в начале строки и <мм:сс.сс> "
      "перед каждым слогом, пустая строка между куплетами.");
  // The options keep references into this object until parsing, so the returned lambda holds a
  // share of it.
  auto arguments = std::make_shared<LyricsArguments>();
  inputFile(command.add_option("FILE.kar", arguments->song, "караоке-файл (MIDI); «-» — стандартный ввод"))->required();
  command.add_flag("--lrc", arguments->lrc, "печатать строки LRC вместо слогов");
  return [arguments](const CommandStreams& streams) { return runLyrics(*arguments, streams.out); };
}

}  // namespace melvorin::cli
