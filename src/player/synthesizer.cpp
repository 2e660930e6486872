/*
 * Turns channel messages into sound with FluidSynth. The constructor checks the head of the font
 * file, makes the settings, makes the synth from them and loads the font. After that send() feeds
 * the same synth whether an audio driver pulls its samples, once startAudio() has made one, or
 * render() does. Settings, synth and driver live in one Handles object, which frees them in the
 * order they depend on each other.
 */
#include "player/synthesizer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "player/fluid_synth_library.h"

namespace melvorin {

namespace {

// A recording's voices are computed on this many cores at most; more gain little.
constexpr unsigned kRecordingCores = 4;

// The gain at full volume: loud, with room for a full General MIDI arrangement before it clips.
constexpr double kFullGain = 0.6;

// Tried in this order by findSoundFont(), so an .sf2 font is taken before an .sf3 one.
constexpr std::array<const char*, 5> kSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf3/FluidR3_GM.sf3",
};

// FluidSynth writes its warnings to the terminal; the program tells the user itself.
void quietLibrary() {
  // The static's initializer runs once per process, however many synthesizers are made.
  static const bool quiet = [] {
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluidSynth().fluid_set_log_function(level, nullptr, nullptr);
    return true;
  }();
  (void)quiet;
}

}  // namespace

struct Synthesizer::Handles {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;
  // The driver goes first because it draws samples from the synth, and the settings last because
  // the other two were made from them. Null members are skipped, so a half-built set is freed too.
  ~Handles() {
    if (driver) fluidSynth().delete_fluid_audio_driver(driver);
    if (synth) fluidSynth().delete_fluid_synth(synth);
    if (settings) fluidSynth().delete_fluid_settings(settings);
  }
};

namespace {

// A sound font is a RIFF file of the "sfbk" form; anything else is refused before FluidSynth's loaders
// complain about it on the terminal. Only a regular file is opened, so that a FIFO cannot hold it up;
// one that cannot be opened throws Failure with its reason.
bool looksLikeSoundFont(const std::string& path) {
  std::array<char, 12> buffer{};
  const std::string_view head = openRegularFile(path, LinkHandling::Follow).readAt(0, buffer);
  // The length is tested first because substr(8) throws on a head shorter than 8 bytes. Bytes 4 to
  // 7 hold the RIFF size and are not compared.
  return head.size() == buffer.size() && head.starts_with("RIFF") && head.substr(8) == "sfbk";
}

}  // namespace

// The handles exist before the body runs, so a throw below still frees whatever was created by
// then.
Synthesizer::Synthesizer(const std::string& soundFontPath, Use use) : handles_(std::make_unique<Handles>()) {
  quietLibrary();
  if (!looksLikeSoundFont(soundFontPath))
    throw Failure::conversion(utf8ToCp1251("Файл не является звуковым шрифтом SoundFont 2: ") +
                              fileNameToCp1251(soundFontPath));
  handles_->settings = fluidSynth().new_fluid_settings();
  fluidSynth().fluid_settings_setnum(handles_->settings, "synth.sample-rate", kSampleRate);
  fluidSynth().fluid_settings_setnum(handles_->settings, "synth.gain", kFullGain);
  // hardware_concurrency() may return 0 when the count is unknown, which becomes 1; 16 becomes 4.
  if (use == Use::Recording)
    fluidSynth().fluid_settings_setint(
        handles_->settings, "synth.cpu-cores",
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kRecordingCores)));
  handles_->synth = fluidSynth().new_fluid_synth(handles_->settings);
  if (handles_->synth == nullptr ||
      fluidSynth().fluid_synth_sfload(handles_->synth, soundFontPath.c_str(), 1) == FLUID_FAILED)
    throw Failure::conversion(utf8ToCp1251("Не удалось загрузить звуковой шрифт ") + fileNameToCp1251(soundFontPath));
}

Synthesizer::~Synthesizer() = default;

void Synthesizer::send(const SoundEvent& event) {
  fluid_synth_t* synth = handles_->synth;
  const int channel = event.status & 0x0F;
  switch (event.status & 0xF0) {
    case 0x80:
      fluidSynth().fluid_synth_noteoff(synth, channel, event.data1);
      break;
    case 0x90:
      // By MIDI convention a note-on with velocity 0 ends the note.
      if (event.data2 == 0)
        fluidSynth().fluid_synth_noteoff(synth, channel, event.data1);
      else
        fluidSynth().fluid_synth_noteon(synth, channel, event.data1, event.data2);
      break;
    case 0xA0:
      fluidSynth().fluid_synth_key_pressure(synth, channel, event.data1, event.data2);
      break;
    case 0xB0:
      fluidSynth().fluid_synth_cc(synth, channel, event.data1, event.data2);
      break;
    case 0xC0:
      fluidSynth().fluid_synth_program_change(synth, channel, event.data1);
      break;
    case 0xD0:
      fluidSynth().fluid_synth_channel_pressure(synth, channel, event.data1);
      break;
    case 0xE0:
      // Two 7-bit halves, the low one in data1: 0x00 and 0x40 give 0x40 << 7 = 8192, the centre of
      // the bend range.
      fluidSynth().fluid_synth_pitch_bend(synth, channel, (event.data2 & 0x7F) << 7 | (event.data1 & 0x7F));
      break;
    default:
      break;
  }
}

void Synthesizer::silence() { fluidSynth().fluid_synth_all_sounds_off(handles_->synth, -1); }

void Synthesizer::reset() {
  fluidSynth().fluid_synth_all_sounds_off(handles_->synth, -1);
  fluidSynth().fluid_synth_system_reset(handles_->synth);
}

void Synthesizer::setVolume(double volume) {
  // A volume of 0.5 gives a gain of 0.3; anything above 1 is held at 0.6.
  fluidSynth().fluid_synth_set_gain(handles_->synth, static_cast<float>(std::clamp(volume, 0.0, 1.0) * kFullGain));
}

void Synthesizer::render(std::span<std::int16_t> stereo) {
  const int frames = static_cast<int>(stereo.size() / 2);
  // Both channels share one buffer, left from index 0 and right from index 1, each stepping by 2:
  // 1024 samples make 512 frames.
  fluidSynth().fluid_synth_write_s16(handles_->synth, frames, stereo.data(), 0, 2, stereo.data(), 1, 2);
}

bool Synthesizer::startAudio() {
  // A driver that already runs is kept, so calling this twice is harmless.
  if (handles_->driver == nullptr)
    handles_->driver = fluidSynth().new_fluid_audio_driver(handles_->settings, handles_->synth);
  return handles_->driver != nullptr;
}

void Synthesizer::stopAudio() {
  if (handles_->driver) fluidSynth().delete_fluid_audio_driver(handles_->driver);
  // Cleared so that ~Handles() does not free the driver a second time and startAudio() can make a
  // new one.
  handles_->driver = nullptr;
}

std::optional<std::string> findSoundFont(FileSystem& files, const std::string& chosen) {
  // A chosen path that names no file falls through to the list instead of failing.
  if (!chosen.empty() && files.isFile(chosen)) return chosen;
  for (const char* path : kSoundFonts)
    if (files.isFile(path)) return std::string(path);
  return std::nullopt;
}

std::string missingSoundFontText() {
  return utf8ToCp1251(
      "Не найден звуковой шрифт General MIDI: установите пакет fluid-soundfont-gm или timgm6mb-soundfont либо "
      "укажите файл шрифта (*.sf2) в настройках. Слова песни идут и без звука.");
}

}  // namespace melvorin
