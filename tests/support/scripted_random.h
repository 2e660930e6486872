#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/random_source.h"

namespace melvorin::test {

// Answers with the given values in turn; with `expectedUpTo`, each draw must ask for that range.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> values, std::optional<int> expectedUpTo = std::nullopt)
      : values_(std::move(values)), expectedUpTo_(expectedUpTo) {}
  int upTo(int upTo) override {
    if (expectedUpTo_) {
      EXPECT_EQ(upTo, *expectedUpTo_);
    }
    return values_.at(next_++);
  }

 private:
  std::vector<int> values_;
  std::optional<int> expectedUpTo_;
  std::size_t next_ = 0;
};

}  // namespace melvorin::test
