#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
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
  const SongTimeline song = readSongTimeline(files, arguments.song);
  if (!arguments.soundFont.empty() && !files.isFile(arguments.soundFont))
    throw Failure::system(ENOENT, arguments.soundFont);
  const std::optional<std::string> soundFont = findSoundFont(files, arguments.soundFont);
  if (!soundFont) throw Failure::conversion(missingSoundFontText());
  Synthesizer synthesizer(*soundFont, Synthesizer::Use::Recording);
  recordSong(song, synthesizer, files, arguments.output);
  return kExitOk;
}

}  // namespace

CommandAction renderCommand(CLI::App& command) {
  command.description("render a karaoke file to a WAV recording (16-bit stereo, 44.1 kHz)");
  auto arguments = std::make_shared<RenderArguments>();
  command.add_option("FILE.kar", arguments->song, "the karaoke (MIDI) file to play")->required();
  command.add_option("-o,--output", arguments->output, "the WAV file to write (replaced when it exists)")
      ->required()
      ->type_name("OUT.wav");
  command
      .add_option("--soundfont", arguments->soundFont,
                  "the General MIDI sound font; by default the one Debian's sound font packages install")
      ->type_name("SF2");
  return [arguments](std::ostream&, std::ostream&) { return runRender(*arguments); };
}

}  // namespace melvorin::cli
