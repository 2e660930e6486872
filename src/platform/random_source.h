#pragma once

#include <random>

namespace melvorin {

// Pseudo-random integers, injected so that tests can choose them.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A value from 0 to `upTo`, both included.
  virtual int upTo(int upTo) = 0;
};

class SystemRandomSource final : public RandomSource {
 public:
  int upTo(int upTo) override { return std::uniform_int_distribution<int>(0, upTo)(engine_); }

 private:
  std::mt19937 engine_{std::random_device{}()};
};

}  // namespace melvorin
