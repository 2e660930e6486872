/*
 * Sends a song's messages to a sink as a clock reaches their times. The inner player keeps no
 * running counter: position is worked out from the clock, and each pump sends what has fallen due.
 * The threaded wrapper pumps in a loop, sleeping until the next message, and guards the player
 * with one mutex; a call from outside changes the player under it and wakes the loop.
 */
#include "player/song_player.h"

#include <algorithm>

namespace melvorin {

namespace {

// Messages that set a channel's sound rather than play a note: sent again after a seek.
bool setsChannelState(const SoundEvent& event) {
  // The low four bits hold the channel, so 0xB3, a controller, compares as 0xB0, while a note-on
  // such as 0x93 matches nothing here.
  const int kind = event.status & 0xF0;
  return kind == 0xB0 || kind == 0xC0 || kind == 0xD0 || kind == 0xE0;
}

// The longest the thread sleeps without looking at the clock: a pause or seek is heard at once anyway.
constexpr std::chrono::milliseconds kLongestWait{50};

}  // namespace

SongPlayer::SongPlayer(const SongTimeline& song, SoundSink& sink, const PlaybackClock& clock)
    : song_(song), sink_(sink), clock_(clock) {}

double SongPlayer::position() const {
  const double at = playing_ ? clock_.now() - startedAt_ : pausedAt_;
  return std::clamp(at, 0.0, song_.length);
}

void SongPlayer::play() {
  if (playing_) return;
  if (finished()) seek(0);
  // Paused at 12 s with the clock at 100, the start becomes 88, so at clock 103 the position is
  // 15.
  startedAt_ = clock_.now() - pausedAt_;
  playing_ = true;
}

void SongPlayer::pause() {
  if (!playing_) return;
  // Taken before playing_ is cleared, because position() would then return the old pausedAt_.
  pausedAt_ = position();
  playing_ = false;
  sink_.silence();
}

void SongPlayer::stop() {
  pause();
  seek(0);
}

void SongPlayer::seek(double seconds) {
  seconds = std::clamp(seconds, 0.0, song_.length);
  sink_.silence();
  // Needs the messages sorted by time. Those exactly at `seconds` are not skipped but left for
  // pump to send.
  const auto at = std::lower_bound(song_.sound.begin(), song_.sound.end(), seconds,
                                   [](const SoundEvent& event, double t) { return event.time < t; });
  for (auto it = song_.sound.begin(); it != at; ++it)
    if (setsChannelState(*it)) sink_.send(*it);
  next_ = static_cast<std::size_t>(at - song_.sound.begin());
  pausedAt_ = seconds;
  startedAt_ = clock_.now() - seconds;
}

double SongPlayer::pump() {
  if (!playing_) return -1;
  const double now = position();
  while (next_ < song_.sound.size() && song_.sound[next_].time <= now) sink_.send(song_.sound[next_++]);
  if (now >= song_.length) {
    // Pausing stores the full length as the position, so finished() holds and the next play starts
    // from 0.
    pause();
    return -1;
  }
  return next_ < song_.sound.size() ? song_.sound[next_].time : song_.length;
}

// thread_ is the last member, so the mutex, the condition and the player exist before run uses
// them.
PlayerThread::PlayerThread(const SongTimeline& song, SoundSink& sink, const PlaybackClock& clock)
    : player_(song, sink, clock), thread_([this](const std::stop_token& stop) { run(stop); }) {}

PlayerThread::~PlayerThread() {
  thread_.request_stop();
  changed_.notify_all();
  thread_.join();
  // After the join no other thread uses the player, so no lock is taken.
  player_.pause();
}

template <class Step>
void PlayerThread::change(Step step) {
  {
    const std::lock_guard lock(mutex_);
    step(player_);
    ++changes_;
  }
  changed_.notify_all();
}

void PlayerThread::play() {
  change([](SongPlayer& player) { player.play(); });
}
void PlayerThread::pause() {
  change([](SongPlayer& player) { player.pause(); });
}
void PlayerThread::stop() {
  change([](SongPlayer& player) { player.stop(); });
}
void PlayerThread::seek(double seconds) {
  change([seconds](SongPlayer& player) { player.seek(seconds); });
}

bool PlayerThread::playing() const {
  const std::lock_guard lock(mutex_);
  return player_.playing();
}

double PlayerThread::position() const {
  const std::lock_guard lock(mutex_);
  return player_.position();
}

void PlayerThread::run(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    const double next = player_.pump();
    std::chrono::microseconds wait = kLongestWait;
    if (next >= 0) {
      const double ahead = std::max(next - player_.position(), 0.0);
      wait = std::min(wait, std::chrono::microseconds(static_cast<long>(ahead * 1e6)));
    }
    // The lock is held from pump until the wait releases it, so no change slips in unseen; the
    // count tells a real change from a spurious wake.
    const std::uint64_t seen = changes_;
    changed_.wait_for(lock, stop, wait, [&] { return changes_ != seen; });
  }
}

}  // namespace melvorin
