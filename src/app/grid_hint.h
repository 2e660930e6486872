#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/random_source.h"

namespace melvorin {

// The song table's own hint: shown normally three times in a run, now and then with a greeting, and
// switched off for good once the persistent count of showings passes 5. Texts are Windows-1251.
class GridHint {
 public:
  static constexpr std::int64_t kMaxPersistentShowings = 5;
  static constexpr int kShowMilliseconds = 3000;

  explicit GridHint(std::string text) : text_(std::move(text)) {}

  bool enabled() const { return enabled_; }
  void disable() { enabled_ = false; }
  // The persistent count of showings as the settings hold it: past the limit, the hint stays off.
  void followPersistentCount(std::int64_t persistentCount) {
    if (persistentCount > kMaxPersistentShowings) disable();
  }
  const std::string& text() const { return text_; }

  // One showing: the text to show now. It may switch the hint off for the rest of the run and adds
  // the showings from the third on to `persistentCount`.
  std::string nextShowing(RandomSource& random, std::int64_t& persistentCount);

 private:
  std::string text_;
  std::uint8_t showings_ = 0;
  bool enabled_ = true;
};

}  // namespace melvorin
