#include "widgets/live_run.h"

#include <gtest/gtest.h>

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
        firedDuringTheWork = timerFired;
        std::this_thread::sleep_for(50ms);
      },
      [&ticks] { ++ticks; }, 5ms);

  EXPECT_TRUE(firedDuringTheWork);
  EXPECT_GE(ticks, 2);  // during the work and once at its end
}

TEST(LiveRun, AFailureOfTheWorkIsThrownHere) {
  EXPECT_THROW(runWithLiveWindows([] { throw std::runtime_error("failed"); }, [] {}, 5ms), std::runtime_error);
}

}  // namespace
}  // namespace melvorin
