#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/text_rendering.h"

namespace melvorin::cli {

namespace {

struct TextCommandArguments {
  TextArguments text;
  TextForm form = TextForm::View;
};

int runText(const TextCommandArguments& arguments, std::ostream& out) {
  const TextDocument document = renderList(arguments.text, arguments.form);
  for (const Paragraph& paragraph : document.paragraphs) out << terminalLine(paragraph.text(), true) << '\n';
  return kExitOk;
}

}  // namespace

CommandAction textCommand(CLI::App& command) {
  command.description("print a list file as the text view shows it (UTF-8 lines)");
  auto arguments = std::make_shared<TextCommandArguments>();
  addTextArguments(command, arguments->text);
  const std::map<std::string, TextForm> forms{
      {"view", TextForm::View}, {"save", TextForm::Save}, {"print", TextForm::Print}};
  command.add_option("--form", arguments->form, "view (the default), save or print")
      ->transform(CLI::CheckedTransformer(forms, CLI::ignore_case).description(""))
      ->type_name("view|save|print");
  return [arguments](std::ostream& out, std::ostream&) { return runText(*arguments, out); };
}

}  // namespace melvorin::cli
