#pragma once

// What the window benchmarks share: dialogs that nobody answers, and a main() on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>
#include <optional>
#include <string>

#include "platform/user_dialogs.h"

namespace melvorin::bench {

class SilentDialogs final : public UserDialogs {
 public:
  void message(std::string_view) override {}
  std::optional<std::string> chooseFolder(const std::string&, bool) override { return chosenFolder; }
  std::optional<std::string> chooseFileToOpen(const std::string&) override { return fileToOpen; }
  std::optional<std::string> chooseFileToSave(const std::string&, const std::string&) override { return std::nullopt; }

  std::optional<std::string> chosenFolder;  // the folder chooser's answer
  std::optional<std::string> fileToOpen;    // the open dialog's answer
};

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
