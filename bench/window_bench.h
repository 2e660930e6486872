#pragma once

// What the window benchmarks share: dialogs that nobody answers, and a main() on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>
#include <optional>
#include <string>

#include "silent_dialogs.h"

namespace melvorin::bench {

// Runs the benchmarks inside a QApplication; `beforeExit` drops the windows they kept, while the
// application still stands.
inline int runWindowBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  beforeExit();
  return 0;
}

}  // namespace melvorin::bench
