/*
 * Gives player tests a clock that moves only when told to and a sink that records what it is sent.
 * Both can be used by the test while the player's thread runs.
 */
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "player/song_player.h"

namespace melvorin::test {

// A clock moved by hand; the player's thread may read it at any time.
class HandClock final : public PlaybackClock {
 public:
  double now() const override { return now_.load(); }
  // Loading and storing are two steps, so only one thread may advance the clock.
  void advance(double seconds) { now_ = now_.load() + seconds; }

 private:
  std::atomic<double> now_{1000};
};

// Keeps what a player sends, in order.
class RecordingSink final : public SoundSink {
 public:
  void send(const SoundEvent& event) override {
    const std::lock_guard lock(mutex_);
    sent_.push_back(event);
  }
  void silence() override {
    const std::lock_guard lock(mutex_);
    ++silenced_;
  }
  void setVolume(double volume) override {
    const std::lock_guard lock(mutex_);
    volume_ = volume;
  }
  // Returns a copy, which the test can walk through while more events arrive.
  std::vector<SoundEvent> sent() const {
    const std::lock_guard lock(mutex_);
    return sent_;
  }
  int silenced() const {
    const std::lock_guard lock(mutex_);
    return silenced_;
  }
  double volume() const {
    const std::lock_guard lock(mutex_);
    return volume_;
  }
  // Forgets the events only; the silence count and the volume stay.
  void clear() {
    const std::lock_guard lock(mutex_);
    sent_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<SoundEvent> sent_;
  int silenced_ = 0;
  // Negative until setVolume is first called.
  double volume_ = -1;
};

}  // namespace melvorin::test
