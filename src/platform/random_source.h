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

// The same seed gives the same numbers: for runs that must repeat.
class SeededRandomSource : public RandomSource {
 public:
  explicit SeededRandomSource(unsigned seed) : engine_(seed) {}
  int upTo(int upTo) final { return std::uniform_int_distribution<int>(0, upTo)(engine_); }

 private:
  std::mt19937 engine_;
};

// Other numbers every run.
class SystemRandomSource final : public SeededRandomSource {
 public:
  SystemRandomSource() : SeededRandomSource(std::random_device{}()) {}
};

}  // namespace melvorin
