#pragma once

#include <ctime>

namespace melvorin {

// The current time, injected so that tests can set it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::time_t now() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::time_t now() const override { return std::time(nullptr); }
};

// Days since 30 December 1899 00:00 local time (the OLE automation date), whole seconds.
double toOleDate(std::time_t time);

}  // namespace melvorin
