/*
 * Builds failures from system errors or ready texts and words them for the user; runTellingFailure
 * ends a command at its first Failure and sends that message to the sink.
 */
#include "platform/failure.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/cp1251.h"
#include "platform/message_sink.h"

namespace melvorin {

// The base is initialised first, so `text` is converted to UTF-8 for what() before text_ takes it
// over.
Failure::Failure(int error, std::string path, std::string text)
    : std::runtime_error(cp1251ToUtf8(text)), error_(error), path_(std::move(path)), text_(std::move(text)) {}

Failure Failure::system(int error, std::string nativePath) {
  return Failure(error, std::move(nativePath), systemErrorText(error));
}

Failure Failure::notRegularFile(std::string nativePath) {
  return Failure(EINVAL, std::move(nativePath), utf8ToCp1251("не обычный файл (канал, устройство или папка)"));
}

// With no path, failureMessage gives the text alone.
Failure Failure::conversion(std::string textCp1251) { return Failure(0, {}, std::move(textCp1251)); }

std::string failureMessage(const Failure& failure) {
  if (failure.path().empty()) return failure.text();
  return fileNameToCp1251(failure.path()) + ": " + failure.text();
}

void runTellingFailure(const std::function<void()>& command, MessageSink& messages) {
  try {
    command();
  } catch (const Failure& failure) {
    // Exceptions of other types pass on to the caller.
    messages.message(failureMessage(failure));
  }
}

std::string systemErrorText(int error) { return utf8ToCp1251(std::generic_category().message(error)); }

}  // namespace melvorin
