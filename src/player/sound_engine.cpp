/*
 * Hands out the place a song's messages go: a synthesizer kept between songs while its font stays
 * the same, or a sink that does nothing when the font or the device fails.
 */
#include "player/sound_engine.h"

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

SoundEngine::SoundEngine(FileSystem& files) : files_(files) {}

SoundEngine::~SoundEngine() = default;

SoundSink& SoundEngine::sink(const std::string& chosenSoundFont, std::string& problem) {
  const std::optional<std::string> font = findSoundFont(files_, chosenSoundFont);
  if (synthesizer_ && font && *font == soundFont_) {
    synthesizer_->reset();
    return *synthesizer_;
  }
  // This destroys the synthesizer an earlier call returned, so a caller must not hold on to that
  // reference; after a failure below, the next call tries again.
  synthesizer_.reset();
  const auto tell = [&](std::string text) {
    if (!told_) problem = std::move(text);
    told_ = true;
  };
  if (!font) {
    tell(missingSoundFontText());
    return silent_;
  }
  try {
    auto made = std::make_unique<Synthesizer>(*font, Synthesizer::Use::Playing);
    if (!made->startAudio()) {
      tell(utf8ToCp1251("Нет звукового устройства (PulseAudio, PipeWire или ALSA): песня идёт без звука."));
      return silent_;
    }
    synthesizer_ = std::move(made);
    soundFont_ = *font;
    told_ = false;
    return *synthesizer_;
  } catch (const Failure& failure) {
    tell(failure.text());
    return silent_;
  }
}

}  // namespace melvorin
