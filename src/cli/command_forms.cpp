/*
 * Reads names, value names and order back from CLI11's option objects and writes them as text.
 * synopsis() builds on the smaller functions: positional arguments first, then options, with
 * brackets around what is not required. The functions keep no state, and the option pointers they
 * return belong to the command passed in.
 */
#include "cli/command_forms.h"

#include <CLI/CLI.hpp>

namespace melvorin::cli {

std::vector<const CLI::Option*> argumentsOf(const CLI::App& command) {
  return command.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

std::vector<const CLI::Option*> optionsOf(const CLI::App& command) {
  return command.get_options(
      [&command](const CLI::Option* option) { return option != command.get_help_ptr() && option->nonpositional(); });
}

bool isFlag(const CLI::Option& option) { return option.get_expected_max() == 0; }

// A flag gives an empty name, so valueWords() finds no words for it either.
std::string valueName(const CLI::Option& option) { return isFlag(option) ? "" : option.get_type_name(); }

// Needs an option with at least one dashed name, as those from optionsOf() have; a purely
// positional one has neither list to take a name from.
std::string synopsisName(const CLI::Option& option) {
  return option.get_snames().empty() ? "--" + option.get_lnames().front() : "-" + option.get_snames().front();
}

std::string allNames(const CLI::Option& option) {
  std::string names;
  for (const std::string& name : option.get_snames()) names += (names.empty() ? "-" : ", -") + name;
  for (const std::string& name : option.get_lnames()) names += (names.empty() ? "--" : ", --") + name;
  return names;
}

std::vector<std::string> valueWords(const CLI::Option& option) {
  const std::string name = valueName(option);
  if (name.find_first_of("|,") == std::string::npos) return {};
  std::vector<std::string> words;
  std::string word;
  // The added '|' closes the last word: "name,title" is read as "name,title|" and gives "name" and
  // "title".
  for (const char c : name + '|') {
    if (c == '|' || c == ',') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

std::string asSentence(std::string_view text) {
  std::string out(text);
  // Plain char may be signed, and 0xD0 would then compare as negative.
  const auto byte = [&out](std::size_t at) { return static_cast<unsigned char>(out[at]); };
  if (!out.empty() && byte(0) >= 'a' && byte(0) <= 'z') {
    out.front() = static_cast<char>(byte(0) - 'a' + 'A');
  } else if (out.size() > 1 && byte(0) == 0xD0 && byte(1) >= 0xB0 && byte(1) <= 0xBF) {  // а to п
    // In UTF-8 а is D0 B0 and А is D0 90, so only the second byte changes.
    out[1] = static_cast<char>(byte(1) - 0x20);
  } else if (out.size() > 1 && byte(0) == 0xD1 && byte(1) >= 0x80 && byte(1) <= 0x8F) {  // р to я
    // The small letters from р on have lead byte D1, their capitals D0: р, D1 80, becomes Р, D0
    // A0.
    out[0] = static_cast<char>(0xD0);
    out[1] = static_cast<char>(byte(1) + 0x20);
  }
  // An empty text stays empty, and a full stop already there is not doubled.
  if (!out.empty() && !out.ends_with('.')) out += '.';
  return out;
}

std::string synopsis(const CLI::App& command) {
  std::string line = command.get_name();
  for (const CLI::Option* argument : argumentsOf(command))
    line += argument->get_required() ? " " + argument->get_name(true) : " [" + argument->get_name(true) + "]";
  for (const CLI::Option* option : optionsOf(command)) {
    std::string form = synopsisName(*option);
    if (!isFlag(*option)) form += " " + valueName(*option);
    line += option->get_required() ? " " + form : " [" + form + "]";
  }
  return line;
}

}  // namespace melvorin::cli
