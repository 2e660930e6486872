#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace melvorin::cli {

// How the command table's declarations are written wherever they are shown: the help, the manual
// page and the shell completions.

// The command's positional arguments, in order.
std::vector<const CLI::Option*> argumentsOf(const CLI::App& command);
// Its options, in the order declared, without the help flag.
std::vector<const CLI::Option*> optionsOf(const CLI::App& command);

// An option that takes no value.
bool isFlag(const CLI::Option& option);
// The name of an option's value as help shows it ("N", "LIST.mlv", "view|save|print").
std::string valueName(const CLI::Option& option);
// The option as a synopsis writes it: its short name if it has one, else its long name.
std::string synopsisName(const CLI::Option& option);
// All its names: "-o, --output".
std::string allNames(const CLI::Option& option);
// The words a value may be, for options whose value name lists them ("view|save|print",
// "name,title"); empty for the others.
std::vector<std::string> valueWords(const CLI::Option& option);

// A help text as a sentence: a capital first letter (Latin or Cyrillic) and a full stop.
std::string asSentence(std::string_view text);

// "scan DIR -o LIST.mlv [--many-files] [--jobs N] [-q]": optional arguments and options in brackets.
std::string synopsis(const CLI::App& command);

}  // namespace melvorin::cli
