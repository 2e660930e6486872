#include "cli/usage_errors.h"

#include <CLI/CLI.hpp>

namespace melvorin::cli {

namespace {

// CLI11 tells what went wrong in English sentences that end or start with the names concerned; these
// take the names out of them.
std::string before(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string after(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  return at == std::string::npos ? text : text.substr(at + marker.size());
}

std::string missingText(const std::string& name) {
  if (name == "A subcommand") return "не указана команда";
  return name.starts_with('-') ? "не указан параметр " + name : "не указан аргумент " + name;
}

// "--fast b" from "The following arguments were not expected: b --fast".
std::string extrasText(const std::string& words) {
  const std::string first = before(words, " ");
  return first.starts_with('-') && first.size() > 1 ? "неизвестный параметр " + first
                                                    : "лишний аргумент «" + first + "»";
}

}  // namespace

std::string usageErrorText(const CLI::ParseError& error) {
  const std::string text = error.what();
  switch (static_cast<CLI::ExitCodes>(error.get_exit_code())) {
    case CLI::ExitCodes::ValidationError:
      return text;  // "NAME: " and the validator's own sentence
    case CLI::ExitCodes::RequiredError:
      return missingText(before(text, " is required"));
    case CLI::ExitCodes::ExtrasError:
      return extrasText(after(text, "expected: "));
    case CLI::ExitCodes::ArgumentMismatch:
      return "у параметра " + before(text, ":") + " нет значения";
    case CLI::ExitCodes::ConversionError:
      return "флаг " + before(text, ":") + " не принимает значения";
    default:
      return "неверные аргументы";
  }
}

}  // namespace melvorin::cli
