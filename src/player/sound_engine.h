#pragma once

#include <memory>
#include <string>

#include "player/synthesizer.h"

namespace melvorin {

class FileSystem;

// The synthesizer of the program's player, made on first use and kept with its sound font loaded, so
// that the next song starts at once. Without a sound font or a sound device the player's words still run
// on the clock: the sink then plays nothing.
class SoundEngine {
 public:
  explicit SoundEngine(FileSystem& files);
  ~SoundEngine();

  // The sink to play into; `problem` gets the message (Windows-1251) when there is no sound, once.
  SoundSink& sink(const std::string& chosenSoundFont, std::string& problem);

 private:
  class Silent final : public SoundSink {
   public:
    void send(const SoundEvent&) override {}
    void silence() override {}
    void setVolume(double) override {}
  };

  FileSystem& files_;
  std::unique_ptr<Synthesizer> synthesizer_;
  std::string soundFont_;
  bool told_ = false;
  Silent silent_;
};

}  // namespace melvorin
