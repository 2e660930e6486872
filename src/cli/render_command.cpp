#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "player/song_recording.h"
#include "player/synthesizer.h"

namespace melvorin::cli {

namespace {

struct RenderArguments {
  std::string song;
  std::string output;
  std::string soundFont;
};

int runRender(const RenderArguments& arguments) {
  FileSystem& files = systemFileSystem();
  const SongTimeline song = readSongTimeline(files, arguments.song, FileSource::AnyFile);
  // The synthesizer reads a sound font by its name and seeks in it, so a pipe cannot be one: a chosen
  // font that is not a regular file fails here with its reason.
  if (!arguments.soundFont.empty()) files.openRegular(arguments.soundFont, LinkHandling::Follow);
  const std::optional<std::string> soundFont = findSoundFont(files, arguments.soundFont);
  if (!soundFont) throw Failure::conversion(missingSoundFontText());
  Synthesizer synthesizer(*soundFont, Synthesizer::Use::Recording);
  recordSong(song, synthesizer, files, arguments.output);
  return kExitOk;
}

}  // namespace

CommandAction renderCommand(CLI::App& command) {
  command.description("записывает исполнение караоке-файла в файл WAV (16 бит, стерео, 44,1 кГц)");
  auto arguments = std::make_shared<RenderArguments>();
  inputFile(command.add_option("FILE.kar", arguments->song, "караоке-файл (MIDI); «-» — стандартный ввод"))->required();
  outputFile(command.add_option("-o,--output", arguments->output,
                                "файл WAV для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("OUT.wav");
  command
      .add_option("--soundfont", arguments->soundFont,
                  "звуковой шрифт General MIDI (*.sf2); по умолчанию тот, что ставят пакеты Debian")
      ->type_name("SF2");
  return [arguments](const CommandStreams&) { return runRender(*arguments); };
}

}  // namespace melvorin::cli
