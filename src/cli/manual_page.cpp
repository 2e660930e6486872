#include "cli/manual_page.h"

#include "cli/command_forms.h"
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

std::string sentence(std::string_view text) { return roff(asSentence(text)); }

std::string italic(std::string_view text) { return "\\fI" + roff(text) + "\\fP"; }
std::string bold(std::string_view text) { return "\\fB" + roff(text) + "\\fP"; }

// How the option is written in a synopsis.
std::string synopsisForm(const CLI::Option& option) {
  std::string form = roff(synopsisName(option));
  if (!isFlag(option)) form += " " + italic(valueName(option));
  return option.get_required() ? form : "[" + form + "]";
}

// Every name of the option and its value, for the tag of its paragraph.
std::string tagForm(const CLI::Option& option) {
  std::string tag;
  for (const std::string& name : option.get_snames()) tag += (tag.empty() ? "" : ", ") + bold("-" + name);
  for (const std::string& name : option.get_lnames()) tag += (tag.empty() ? "" : ", ") + bold("--" + name);
  if (!isFlag(option)) tag += " " + italic(valueName(option));
  return tag;
}

std::string commandSection(const CLI::App& command) {
  const auto arguments = argumentsOf(command);
  const auto options = optionsOf(command);
  std::string synopsis = roff(command.get_name());
  for (const CLI::Option* argument : arguments) {
    const std::string name = italic(argument->get_name(true));
    synopsis += argument->get_required() ? " " + name : " [" + name + "]";
  }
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
