#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "player/song_timeline.h"

namespace melvorin {

class FileSystem;

// Where a player's channel messages go.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void send(const SoundEvent& event) = 0;
  // Every sounding note stops at once, the controllers as they are (a seek, a pause, a stop).
  virtual void silence() = 0;
  // 0 (silent) to 1 (full).
  virtual void setVolume(double volume) = 0;
};

// A General MIDI synthesizer (FluidSynth) with one sound font, at 44 100 frames a second. It plays
// through the desktop's sound (PulseAudio, PipeWire or ALSA, as FluidSynth finds them) once started, or
// renders into memory for a recording.
class Synthesizer final : public SoundSink {
 public:
  static constexpr int kSampleRate = 44100;

  // What it is made for: a recording renders on several cores, as fast as they go; playing needs one.
  enum class Use { Playing, Recording };

  // Throws Failure naming the sound font when it cannot be loaded.
  Synthesizer(const std::string& soundFontPath, Use use);
  ~Synthesizer() override;
  Synthesizer(const Synthesizer&) = delete;
  Synthesizer& operator=(const Synthesizer&) = delete;

  void send(const SoundEvent& event) override;
  void silence() override;
  // Resets every channel to its power-on state, as before a new song.
  void reset();
  void setVolume(double volume) override;
  // Interleaved left and right samples, half as many frames as samples.
  void render(std::span<std::int16_t> stereo);
  // Starts the sound device; false when there is none.
  bool startAudio();
  void stopAudio();

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

// The sound font to play with: `chosen` when it names a file, else the first General MIDI font found in
// Debian's places (fluid-soundfont-gm, timgm6mb-soundfont and the alternatives' default).
std::optional<std::string> findSoundFont(FileSystem& files, const std::string& chosen);

// The message when no sound font is found (Windows-1251).
std::string missingSoundFontText();

}  // namespace melvorin
