#include "cli/help_text.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/command_forms.h"
#include "cli/command_line.h"

namespace melvorin::cli {

namespace {

constexpr std::size_t kLineWidth = 80;
// Joins the words of one synopsis item ("[--jobs N]") so that filling never splits it.
constexpr char kGlue = '\x1F';

// A name column wider than this puts its text on the next line.
constexpr std::size_t kMaxNameWidth = 28;

// Characters, not bytes: the texts are UTF-8 and mostly Cyrillic.
std::size_t width(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` filled into lines of at most kLineWidth characters, each starting with `indent` spaces, the
// first after `first` (already that wide); a line break in `text` starts a new paragraph.
std::string filled(const std::string& text, std::size_t indent, std::string first = "") {
  std::string out = first;
  std::size_t column = width(first);
  std::string word;
  const auto flushWord = [&] {
    if (word.empty()) return;
    if (column > indent && column + 1 + width(word) > kLineWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    } else {
      out += std::string(indent - column, ' ');
      column = indent;
    }
    std::replace(word.begin(), word.end(), kGlue, ' ');
    out += word;
    column += width(word);
    word.clear();
  };
  for (const char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') {
        out += "\n";
        column = 0;
      }
    } else {
      word += c;
    }
  }
  flushWord();
  return out + "\n";
}

// A two-column list: names, then their texts filled beside them.
std::string listed(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::size_t nameWidth = 0;
  for (const auto& entry : entries)
    if (width(entry.first) <= kMaxNameWidth) nameWidth = std::max(nameWidth, width(entry.first));
  const std::size_t indent = nameWidth + 4;
  std::string out;
  for (const auto& [name, text] : entries) {
    const std::string head = "  " + name;
    if (width(name) > nameWidth)
      out += head + "\n" + filled(text, indent);
    else
      out += filled(text, indent, head + std::string(nameWidth - width(name), ' '));
  }
  return out;
}

std::string optionName(const CLI::Option& option) {
  return isFlag(option) ? allNames(option) : allNames(option) + " " + valueName(option);
}

}  // namespace

std::string toolHelp(const CommandLine& commandLine) {
  const CLI::App& app = commandLine.app;
  std::vector<std::pair<std::string, std::string>> commands;
  for (const auto& [command, action] : commandLine.commands)
    commands.emplace_back(command->get_name(), command->get_description());
  commands.emplace_back("help КОМАНДА", "справка о команде, то же, что КОМАНДА --help");
  std::vector<std::pair<std::string, std::string>> options;
  for (const CLI::Option* option : app.get_options())
    options.emplace_back(allNames(*option), option->get_description());
  return "Использование: melvorin-cli КОМАНДА [АРГУМЕНТЫ]\n\n" + filled(app.get_description(), 0) + "\nКоманды:\n" +
         listed(commands) + "\nПараметры:\n" + listed(options) + "\n" + filled(app.get_footer(), 0);
}

std::string commandHelp(const CLI::App& command) {
  std::string line = synopsis(command);
  bool inItem = false;
  for (char& c : line) {
    if (c == '[') inItem = true;
    if (c == ']') inItem = false;
    if (c == ' ' && inItem) c = kGlue;
  }
  std::string help =
      filled(line, 15, "Использование: melvorin-cli") + "\n" + filled(asSentence(command.get_description()), 0);
  std::vector<std::pair<std::string, std::string>> arguments;
  for (const CLI::Option* argument : argumentsOf(command))
    arguments.emplace_back(argument->get_name(true), argument->get_description());
  if (!arguments.empty()) help += "\nАргументы:\n" + listed(arguments);
  std::vector<std::pair<std::string, std::string>> options;
  for (const CLI::Option* option : optionsOf(command))
    options.emplace_back(optionName(*option), option->get_description());
  options.emplace_back(allNames(*command.get_help_ptr()), command.get_help_ptr()->get_description());
  help += "\nПараметры:\n" + listed(options);
  if (command.get_footer() != command.get_parent()->get_footer()) help += "\n" + filled(command.get_footer(), 0);
  return help;
}

}  // namespace melvorin::cli
