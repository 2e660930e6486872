#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/desktop_launcher.h"

namespace melvorin::test {

// Records the files it is asked to open and answers from a scripted queue (Started once it is empty).
class FakeDesktopLauncher final : public DesktopLauncher {
 public:
  std::vector<std::string> opened;
  std::deque<LaunchResult> results;

  LaunchResult open(const std::string& nativePath) override {
    opened.push_back(nativePath);
    if (results.empty()) return LaunchResult::Started;
    const LaunchResult result = results.front();
    results.pop_front();
    return result;
  }
};

}  // namespace melvorin::test
