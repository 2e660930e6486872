#include "app/live_run.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <thread>

namespace melvorin {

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

}  // namespace melvorin
