#include "cli/manual_page.h"

#include "cli/command_line.h"

namespace melvorin::cli {

namespace {

constexpr std::string_view kCommandsLine = "\n@COMMANDS@\n";

// Text for roff: backslashes and hyphens escaped, and no line taken for a request.
std::string roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    if (c == '\n') out += "\\&";
  }
  return (out.starts_with('.') || out.starts_with('\'')) ? "\\&" + out : out;
}

// A help text as a sentence of the page: a capital first letter and a full stop.
std::string sentence(std::string_view text) {
  std::string out = roff(text);
  if (!out.empty() && out.front() >= 'a' && out.front() <= 'z')
    out.front() = static_cast<char>(out.front() - 'a' + 'A');
  if (!out.empty() && !out.ends_with('.')) out += '.';
  return out;
}

bool isFlag(const CLI::Option& option) { return option.get_expected_max() == 0; }

std::string italic(std::string_view text) { return "\\fI" + roff(text) + "\\fP"; }
std::string bold(std::string_view text) { return "\\fB" + roff(text) + "\\fP"; }

// How the option is written in a synopsis: its short name if it has one.
std::string synopsisForm(const CLI::Option& option) {
  const std::string name =
      option.get_snames().empty() ? "--" + option.get_lnames().front() : "-" + option.get_snames().front();
  std::string form = roff(name);
  if (!isFlag(option)) form += " " + italic(option.get_type_name());
  return option.get_required() ? form : "[" + form + "]";
}

// Every name of the option and its value, for the tag of its paragraph.
std::string tagForm(const CLI::Option& option) {
  std::string tag;
  for (const std::string& name : option.get_snames()) tag += (tag.empty() ? "" : ", ") + bold("-" + name);
  for (const std::string& name : option.get_lnames()) tag += (tag.empty() ? "" : ", ") + bold("--" + name);
  if (!isFlag(option)) tag += " " + italic(option.get_type_name());
  return tag;
}

std::string commandSection(const CLI::App& command) {
  const auto arguments = command.get_options(
      [&command](const CLI::Option* option) { return option != command.get_help_ptr() && option->get_positional(); });
  const auto options = command.get_options(
      [&command](const CLI::Option* option) { return option != command.get_help_ptr() && option->nonpositional(); });
  std::string synopsis = roff(command.get_name());
  for (const CLI::Option* argument : arguments) synopsis += " " + italic(argument->get_name(true));
  for (const CLI::Option* option : options) synopsis += " " + synopsisForm(*option);

  std::string section = ".SS \"" + synopsis + "\"\n" + sentence(command.get_description()) + "\n";
  // A command without a footer of its own shows the tool's, which the page has in its own section.
  if (command.get_footer() != command.get_parent()->get_footer()) section += roff(command.get_footer()) + "\n";
  for (const CLI::Option* argument : arguments)
    section += ".TP\n" + italic(argument->get_name(true)) + "\n" + sentence(argument->get_description()) + "\n";
  for (const CLI::Option* option : options)
    section += ".TP\n" + tagForm(*option) + "\n" + sentence(option->get_description()) + "\n";
  return section;
}

}  // namespace

std::string manualPage(std::string_view pageTemplate) {
  const CommandLine commandLine;
  std::string sections;
  for (const auto& [command, action] : commandLine.commands) sections += commandSection(*command);
  std::string page(pageTemplate);
  const std::size_t at = page.find(kCommandsLine);
  if (at != std::string::npos) page.replace(at + 1, kCommandsLine.size() - 1, sections);
  return page;
}

}  // namespace melvorin::cli
