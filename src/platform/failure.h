#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace melvorin {

// The one failure of core operations: an input/output step that the system refused (its error number
// and the path it concerned), or a failure told by its whole message. Operations that do
// not handle a failure themselves throw it; the program shows text() in its error box and stops the
// command, melvorin-cli prints it as one line and exits with 1.
class Failure : public std::runtime_error {
 public:
  // A refused system call on `nativePath` (may be empty).
  static Failure system(int error, std::string nativePath);
  // An operation that takes only regular files met a FIFO, a device or a folder at `nativePath`
  // (EINVAL, with a text that says so).
  static Failure notRegularFile(std::string nativePath);
  // A failure told by its whole message, `textCp1251`: a conversion that found text it could not take,
  // or a refusal that the operation words itself (a list file that cannot be read, with its name).
  static Failure conversion(std::string textCp1251);

  // 0 for a failure told by its message.
  int error() const { return error_; }
  const std::string& path() const { return path_; }
  // The message for the user, Windows-1251: the system's error text, or the conversion's message.
  const std::string& text() const { return text_; }

 private:
  Failure(int error, std::string path, std::string text);

  int error_;
  std::string path_;
  std::string text_;
};

// What the user is told of a failure, Windows-1251: the path it concerns when there is one, then the
// reason ("/songs/new: Permission denied").
std::string failureMessage(const Failure& failure);

// The system's text for an errno, Windows-1251.
std::string systemErrorText(int error);

class MessageSink;

// Runs one command of the program: a Failure that the command does not handle itself ends it, and its
// text goes to `messages`. Every window runs its commands through this, the program's one catch;
// melvorin-cli has its own at dispatch.
void runTellingFailure(const std::function<void()>& command, MessageSink& messages);

}  // namespace melvorin
