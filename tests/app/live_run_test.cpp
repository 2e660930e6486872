/*
 * Checks that work run through the live-run helpers leaves the caller's events going, moves the
 * progress bar and passes its exception on. Flags shared between the work and the window's thread
 * are atomic. Every wait gives up after 5 seconds, so a stalled event loop fails a test instead of
 * hanging it.
 */
#include "widgets/live_run.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace melvorin {
namespace {

using namespace std::chrono_literals;

TEST(LiveRun, EventsAndTicksGoOnWhileTheWorkRuns) {
  std::atomic<bool> timerFired = false;
  QTimer::singleShot(0, [&timerFired] { timerFired = true; });
  int ticks = 0;
  bool firedDuringTheWork = false;

  runWithLiveWindows(
      [&] {
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (!timerFired && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
        // Copied while the work still runs: events handled after its end could set timerFired too,
        // and would prove nothing.
        firedDuringTheWork = timerFired;
        std::this_thread::sleep_for(50ms);
      },
      [&ticks] { ++ticks; }, 5ms);

  EXPECT_TRUE(firedDuringTheWork);
  EXPECT_GE(ticks, 2);  // during the work and once at its end
}

// Waits on the work's thread until the window's thread has seen `seen` come true.
void waitFor(const std::atomic<bool>& seen) {
  const auto giveUp = std::chrono::steady_clock::now() + 5s;
  while (!seen && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
}

TEST(LiveRun, TheBarFollowsTheWorkAndIsBusyWhileTheWorkCannotTell) {
  QProgressBar bar;
  bar.setRange(0, 200);
  std::atomic<bool> quarterShown = false;
  std::atomic<bool> busyShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (bar.maximum() == 200 && bar.value() == 50) quarterShown = true;
    if (bar.maximum() == 0) busyShown = true;
  });
  watch.start(1);

  runWithProgressBar(bar, [&](const WorkProgress& progress) {
    // One part of four on a range of 200 puts the bar at 50, the value the watching timer looks
    // for.
    progress(1, 4);
    waitFor(quarterShown);
  });
  EXPECT_TRUE(quarterShown);
  EXPECT_EQ(bar.value(), 200) << "full at the end";

  runWithProgressBar(bar, [&](const WorkProgress& progress) {
    // A total of 0 sets the bar's maximum to 0, which QProgressBar draws as busy.
    progress(0, 0);
    waitFor(busyShown);
  });
  EXPECT_TRUE(busyShown);
  EXPECT_EQ(bar.maximum(), 200) << "the range comes back";
  EXPECT_EQ(bar.value(), 200);
}

TEST(LiveRun, AFailureOfTheWorkIsThrownHere) {
  EXPECT_THROW(runWithLiveWindows([] { throw std::runtime_error("failed"); }, [] {}, 5ms), std::runtime_error);
}

}  // namespace
}  // namespace melvorin
