/*
 * Gives store tests a clock that moves only when the test sets its time, and a sink that copies
 * each message, in order, until the test clears it.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/message_sink.h"
#include "support/temp_folder.h"

namespace melvorin::test {

class FakeClock final : public Clock {
 public:
  std::time_t now() const override { return time; }
  std::time_t time = 1'800'000'000;
};

class RecordingSink final : public MessageSink {
 public:
  void message(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

}  // namespace melvorin::test
