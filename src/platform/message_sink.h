#pragma once

#include <string_view>

namespace melvorin {

// Where core operations report to the user: a message box with one text and OK in the program, a line
// on standard error in melvorin-cli, a list in tests. Texts are Windows-1251; "\n\r" is one line break.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void message(std::string_view text) = 0;
};

}  // namespace melvorin
