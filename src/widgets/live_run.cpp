#include "widgets/live_run.h"

#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

namespace melvorin {

namespace {

// Often enough for a bar to move smoothly, seldom enough to cost nothing beside the work.
constexpr std::chrono::milliseconds kBarRepaintInterval{50};

// Done and total in one word, so that the window's thread never reads one without the other.
std::uint64_t packProgress(int done, int total) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(done)) << 32 | static_cast<std::uint32_t>(total);
}

// A bar without a range shows that the work is busy, for work that cannot tell how far it has come.
class BusyBar {
 public:
  explicit BusyBar(QProgressBar& bar) : bar_(bar), minimum_(bar.minimum()), maximum_(bar.maximum()) {}
  ~BusyBar() { bar_.setRange(minimum_, maximum_); }
  BusyBar(const BusyBar&) = delete;
  BusyBar& operator=(const BusyBar&) = delete;
  void show() { bar_.setRange(0, 0); }

 private:
  QProgressBar& bar_;
  int minimum_;
  int maximum_;
};

void showProgress(QProgressBar& bar, std::uint64_t packed) {
  const auto done = static_cast<std::int64_t>(packed >> 32);
  const auto total = static_cast<std::int64_t>(packed & 0xFFFFFFFFu);
  if (total <= 0 || bar.maximum() == bar.minimum()) return;
  const std::int64_t span = static_cast<std::int64_t>(bar.maximum()) - bar.minimum();
  bar.setValue(bar.minimum() + static_cast<int>(span * std::min(done, total) / total));
}

}  // namespace

void runWithLiveWindows(const std::function<void()>& work, const std::function<void()>& tick,
                        std::chrono::milliseconds interval) {
  QEventLoop loop;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, &loop, tick);
  ticks.start(interval);
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued, so that it also ends the loop when it comes before the loop has started.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  ticks.stop();
  tick();
  if (failure) std::rethrow_exception(failure);
}

void runWithProgressBar(QProgressBar& bar, const BatchWork& work) {
  std::atomic<std::uint64_t> progress = 0;
  std::atomic<bool> busy = false;
  bar.setValue(bar.minimum());
  {
    BusyBar busyBar(bar);
    runWithLiveWindows(
        [&] {
          work([&](int done, int total) {
            if (total <= 0) busy.store(true, std::memory_order_relaxed);
            progress.store(packProgress(done, total), std::memory_order_relaxed);
          });
        },
        [&] {
          if (busy.load(std::memory_order_relaxed) && bar.maximum() != 0) busyBar.show();
          showProgress(bar, progress.load(std::memory_order_relaxed));
        },
        kBarRepaintInterval);
  }
  bar.setValue(bar.maximum());
}

}  // namespace melvorin
