/*
 * Prints a list file as rendered text, one output line per paragraph. Parsing fills the shared
 * rendering arguments and the form name; the action maps the name to a TextForm, has renderList()
 * build the document and writes its paragraphs in order.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/text_rendering.h"

namespace melvorin::cli {

namespace {

// The names of --form, in the order of TextForm.
const std::vector<std::string> kFormNames = {"view", "save", "print"};

struct TextCommandArguments {
  TextArguments text;
  // Must be one of kFormNames, as the check on --form sees only a value given on the command line.
  std::string form = "view";
};

int runText(const TextCommandArguments& arguments, const CommandStreams& streams) {
  // The position is the form: "save" is at 1 and becomes TextForm 1.
  const auto form = std::find(kFormNames.begin(), kFormNames.end(), arguments.form) - kFormNames.begin();
  const TextDocument document = renderList(arguments.text, static_cast<TextForm>(form));
  // Tabs are kept here, unlike in error lines; other control characters become question marks.
  for (const Paragraph& paragraph : document.paragraphs) streams.out << terminalLine(paragraph.text(), true) << '\n';
  return kExitOk;
}

}  // namespace

CommandAction textCommand(CLI::App& command) {
  command.description("печатает файл списка так, как его показывает текстовый вид (строки UTF-8)");
  auto arguments = std::make_shared<TextCommandArguments>();
  addTextArguments(command, arguments->text);
  command
      .add_option("--form", arguments->form,
                  "форма текста: view — для просмотра (по умолчанию), save — для сохранения, print — для печати")
      ->check(oneOf(kFormNames))
      ->type_name("view|save|print");
  return [arguments](const CommandStreams& streams) { return runText(*arguments, streams); };
}

}  // namespace melvorin::cli
