#pragma once

#include <string_view>

#include "platform/failed_files.h"

namespace melvorin {

// Where core operations report to the user: a message box with one text and OK in the program, a line
// on standard error in melvorin-cli, a list in tests. Texts are Windows-1251; "\n\r" is one line break.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void message(std::string_view text) = 0;
  // The files a batch could not handle, told once when it ends. By default one message: the heading
  // and a line per file; the program shows them in a list.
  virtual void failedFiles(std::string_view heading, const FailedFiles& files) {
    message(failedFilesText(heading, files));
  }
};

}  // namespace melvorin
