/*
 * Supplies the validators that check option values and the marks that tell file arguments apart. A
 * validator returns an empty string to accept a value, or the message to show. The marks use the
 * same mechanism: a validator that accepts everything is attached under a known name, and hasMark
 * later looks for that name.
 */
#include "cli/option_values.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace melvorin::cli {

namespace {

// The names of the validators that mark file arguments; they accept every value.
constexpr const char* kInputFileMark = "input-file";
constexpr const char* kOutputFileMark = "output-file";

std::string quoted(const std::string& value) { return "«" + value + "»"; }

// 6 for 6.0: the bounds are whole numbers here.
std::string shortNumber(double number) {
  // to_string writes six decimals: 6 gives 6.000000, then "6." and then 6. The point stops the
  // erasing, so 100 keeps its own zeros.
  std::string text = std::to_string(number);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

CLI::Option* marked(CLI::Option* option, const char* mark) {
  return option->check(CLI::Validator([](const std::string&) { return std::string(); }, "", mark));
}

bool hasMark(const CLI::Option& option, const char* mark) {
  // CLI11 reports an unknown validator name by throwing, so the exception is the ordinary answer
  // for an unmarked option.
  try {
    // CLI11 looks validators up only on a mutable option; the look-up changes nothing.
    const_cast<CLI::Option&>(option).get_validator(mark);
    return true;
  } catch (const CLI::OptionNotFound&) {
    return false;
  }
}

}  // namespace

CLI::Validator integerIn(long long min, long long max) {
  return CLI::Validator(
      [min, max](const std::string& value) {
        long long number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        // from_chars stops at the first character it can't use, so stop == end is what refuses
        // 12abc; empty and overflowing values come back as errors.
        if (error == std::errc() && stop == end && number >= min && number <= max) return std::string();
        return "нужно целое число от " + std::to_string(min) + " до " + std::to_string(max) + ", а не " + quoted(value);
      },
      "");
}

CLI::Validator numberIn(double min, double max) {
  return CLI::Validator(
      [min, max](const std::string& value) {
        double number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        // from_chars also reads nan, which fails both comparisons and is refused.
        if (error == std::errc() && stop == end && number >= min && number <= max) return std::string();
        return "нужно число от " + shortNumber(min) + " до " + shortNumber(max) + ", а не " + quoted(value);
      },
      "");
}

CLI::Validator oneOf(const std::vector<std::string>& names) {
  return CLI::Validator(
      [names](const std::string& value) {
        for (const std::string& name : names)
          if (name == value) return std::string();
        std::string list;
        for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
        return "нужно одно из: " + list + "; а не " + quoted(value);
      },
      "");
}

CLI::Option* inputFile(CLI::Option* option) { return marked(option, kInputFileMark); }
CLI::Option* outputFile(CLI::Option* option) { return marked(option, kOutputFileMark); }
bool isInputFile(const CLI::Option& option) { return hasMark(option, kInputFileMark); }
bool isOutputFile(const CLI::Option& option) { return hasMark(option, kOutputFileMark); }

}  // namespace melvorin::cli
