#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "player/song_timeline.h"
#include "player/synthesizer.h"

namespace melvorin {

// The time a player follows, in seconds: the steady clock in the program, a hand-moved one in tests.
class PlaybackClock {
 public:
  virtual ~PlaybackClock() = default;
  virtual double now() const = 0;
};

class SteadyPlaybackClock final : public PlaybackClock {
 public:
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// Plays a song's channel messages into a sink at their times on a clock: play, pause, seek and stop.
// A seek silences what sounds and sends again the programs and controllers in force at the new place,
// so that no note hangs and every channel sounds as it would have there. Not thread-safe: see
// PlayerThread.
class SongPlayer {
 public:
  SongPlayer(const SongTimeline& song, SoundSink& sink, const PlaybackClock& clock);

  void play();
  void pause();
  // To the start, paused.
  void stop();
  // To `seconds` (0 to the song's length); keeps playing or paused as it was.
  void seek(double seconds);

  bool playing() const { return playing_; }
  bool finished() const { return position() >= song_.length; }
  // Where the song is, in seconds.
  double position() const;
  // Sends every message due by now; the song time of the next one, or a negative time when none is due
  // while paused or past the end (which pauses).
  double pump();

 private:
  const SongTimeline& song_;
  SoundSink& sink_;
  const PlaybackClock& clock_;
  bool playing_ = false;
  double startedAt_ = 0;  // clock time of song time 0 while playing
  double pausedAt_ = 0;   // song time while paused
  std::size_t next_ = 0;  // the first message not sent
};

// A SongPlayer on a thread of its own, so that the sound keeps its time whatever the window does. Every
// call may come from any thread.
class PlayerThread {
 public:
  PlayerThread(const SongTimeline& song, SoundSink& sink, const PlaybackClock& clock);
  ~PlayerThread();
  PlayerThread(const PlayerThread&) = delete;
  PlayerThread& operator=(const PlayerThread&) = delete;

  void play();
  void pause();
  void stop();
  void seek(double seconds);
  bool playing() const;
  double position() const;

 private:
  void run(const std::stop_token& stop);
  template <class Step>
  void change(Step step);

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::uint64_t changes_ = 0;  // counts the calls that changed the player, so that the thread wakes for them
  SongPlayer player_;
  std::jthread thread_;
};

}  // namespace melvorin
