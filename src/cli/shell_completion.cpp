/*
 * Builds the bash and zsh completion scripts as text from the command table, so that what they
 * offer follows what the commands declare. Each generator makes its own CommandLine, walks the
 * commands and turns their options and arguments into shell code. kindOf decides from a value's
 * written name what can complete it, and bashValue and zshValue put that decision into each
 * shell's terms. The bash script counts argument places itself, while the zsh script leaves that
 * to _arguments.
 */
#include "cli/shell_completion.h"

#include <CLI/CLI.hpp>
#include <cctype>

#include "cli/command_forms.h"
#include "cli/command_line.h"

namespace melvorin::cli {

namespace {

// What a value or argument names, read from how help writes it ("DIR", "LIST.mlv", "OUT.xlsx", "N").
enum class ValueKind { Nothing, Folder, AnyFile, FileOfType, Words };

// The order of the tests matters: a word list wins over the name, and PROP.DAT must be caught
// before the dot rule, which would limit it to files ending in DAT.
ValueKind kindOf(const std::string& name, const std::vector<std::string>& words) {
  if (!words.empty()) return ValueKind::Words;
  if (name == "DIR") return ValueKind::Folder;
  if (name == "FILE" || name == "PROP.DAT") return ValueKind::AnyFile;
  // LIST.mlv has a letter after its last dot and asks for a file type; N has no dot and asks for
  // nothing.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot + 1 < name.size() && std::isalpha(static_cast<unsigned char>(name[dot + 1])))
    return ValueKind::FileOfType;
  return ValueKind::Nothing;
}

// "-o", "--output" from "-o, --output".
std::vector<std::string> splitNames(const std::string& names) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at = names.find(", "); at != std::string::npos; at = names.find(", ", start)) {
    out.push_back(names.substr(start, at - start));
    start = at + 2;
  }
  out.push_back(names.substr(start));
  return out;
}

// Meant for names that kindOf found to be FileOfType: OUT.xlsx gives xlsx, but a name without a
// dot would come back whole.
std::string extensionOf(const std::string& name) { return name.substr(name.rfind('.') + 1); }

// A bash command that fills COMPREPLY for a value named `name`.
std::string bashValue(const std::string& name, const std::vector<std::string>& words) {
  switch (kindOf(name, words)) {
    case ValueKind::Folder:
      return "_melvorin_cli_files -d";
    case ValueKind::AnyFile:
      return "_melvorin_cli_files -f";
    case ValueKind::FileOfType:
      return "_melvorin_cli_files -f '" + extensionOf(name) + "'";
    case ValueKind::Words: {
      std::string list;
      for (const std::string& word : words) list += (list.empty() ? "" : " ") + word;
      // The words go into single quotes as they are and compgen splits them at blanks, so a word
      // must hold neither a quote nor a space.
      return "COMPREPLY=($(compgen -W '" + list + "' -- \"$cur\"))";
    }
    case ValueKind::Nothing:
      break;
  }
  return "COMPREPLY=()";
}

// Quoted for a zsh word in single quotes, with what _arguments reads specially escaped.
std::string zshText(const std::string& text) {
  // A single quote has to close the quoted word, add an escaped quote and open the word again.
  // Colons and brackets separate the parts of a spec, so a:b becomes a\:b.
  std::string out;
  for (const char c : text) {
    if (c == '\'')
      out += "'\\''";
    else if (c == '[' || c == ']' || c == ':' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

std::string zshValue(const std::string& name, const std::vector<std::string>& words) {
  switch (kindOf(name, words)) {
    case ValueKind::Folder:
      return "_files -/";
    case ValueKind::AnyFile:
      return "_files";
    case ValueKind::FileOfType:
      return "_files -g \"*." + extensionOf(name) + "\"";
    case ValueKind::Words: {
      std::string list;
      for (const std::string& word : words) list += (list.empty() ? "" : " ") + word;
      return "(" + list + ")";
    }
    case ValueKind::Nothing:
      break;
  }
  // To _arguments a lone space means that a value is expected but no matches are offered; the name
  // is still shown as a hint.
  return " ";
}

std::string zshOption(const CLI::Option& option) {
  const std::vector<std::string> names = splitNames(allNames(option));
  std::string excluded;
  for (const std::string& name : names) excluded += (excluded.empty() ? "" : " ") + name;
  std::string spec;
  for (const std::string& name : names) {
    // The list in parentheses stops zsh from offering an option again under its other name: -o and
    // --output give specs that begin with (-o --output)-o and (-o --output)--output.
    std::string one = "'" + (names.size() > 1 ? "(" + excluded + ")" : std::string()) + name + "[" +
                      zshText(option.get_description()) + "]";
    if (!isFlag(option))
      one += ":" + zshText(valueName(option)) + ":" + zshValue(valueName(option), valueWords(option));
    spec += "      " + one + "' \\\n";
  }
  return spec;
}

}  // namespace

std::string bashCompletion() {
  const CommandLine commandLine;
  std::string names;
  // Each name keeps its trailing blank, because help, which is not in the table, is appended
  // directly after the last one.
  for (const auto& [command, action] : commandLine.commands) names += command->get_name() + " ";
  // In the file helper, an extension such as kar becomes the filter !*.kar, which drops every
  // other name, and no extension means no filter. Folders are listed separately so that they
  // survive the filter, and the loop drops them from the second list so that none appears twice.
  std::string script =
      "# bash completion for melvorin-cli, made from its command table.\n"
      "_melvorin_cli_files() {\n"
      "  compopt -o filenames 2>/dev/null\n"
      "  if [ \"$1\" = -d ]; then\n"
      "    COMPREPLY=($(compgen -d -- \"$cur\"))\n"
      "  else\n"
      "    local IFS=$'\\n'\n"
      "    COMPREPLY=($(compgen -d -- \"$cur\"; compgen -f -X \"${2:+!*.$2}\" -- \"$cur\" | while read -r f; do\n"
      "      [ -d \"$f\" ] || printf '%s\\n' \"$f\"; done))\n"
      "  fi\n"
      "}\n"
      "_melvorin_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local commands='" +
      names +
      "help'\n"
      "  if ((COMP_CWORD == 1)); then\n"
      "    COMPREPLY=($(compgen -W \"$commands --help --version\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  local command=${COMP_WORDS[1]}\n"
      "  if [ \"$command\" = help ]; then\n"
      "    ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case \"$command $prev\" in\n";
  // The first case handles the value of an option: the pattern 'scan -o' | 'scan --output' matches
  // the command and the word before the cursor. Its return keeps the value from being completed as
  // an argument below.
  for (const auto& [command, action] : commandLine.commands) {
    for (const CLI::Option* option : optionsOf(*command)) {
      if (isFlag(*option)) continue;
      std::string patterns;
      for (const std::string& name : splitNames(allNames(*option)))
        patterns += (patterns.empty() ? "'" : " | '") + command->get_name() + " " + name + "'";
      script +=
          "    " + patterns + ")\n      " + bashValue(valueName(*option), valueWords(*option)) + "\n      return ;;\n";
    }
  }
  script +=
      "  esac\n"
      "  case $command in\n";
  for (const auto& [command, action] : commandLine.commands) {
    std::string options;
    for (const CLI::Option* option : command->get_options([](const CLI::Option* o) { return o->nonpositional(); }))
      for (const std::string& name : splitNames(allNames(*option))) options += " " + name;
    // The positional arguments by their place: the words so far that are neither options nor values.
    std::string positionals;
    // Counts from 0, as _melvorin_cli_place does for the first word after the command.
    int place = 0;
    for (const CLI::Option* argument : argumentsOf(*command))
      positionals += "        " + std::to_string(place++) + ") " + bashValue(argument->get_name(true), {}) + " ;;\n";
    // substr drops the leading blank and throws on an empty string, so each command must have at
    // least one option.
    script += "    " + command->get_name() +
              ")\n"
              "      if [[ $cur == -* ]]; then\n"
              "        COMPREPLY=($(compgen -W '" +
              options.substr(1) +
              "' -- \"$cur\"))\n"
              "        return\n"
              "      fi\n"
              "      case $(_melvorin_cli_place) in\n" +
              positionals + "      esac ;;\n";
  }
  // For "find -o a.mlv b.mlv" and a new word, the loop skips -o with its value and counts b.mlv,
  // so the place is 1. A lone - counts as an argument. Bash looks functions up when they are
  // called, so this one may follow its caller.
  script +=
      "  esac\n"
      "}\n"
      "# How many arguments stand before the word being completed, not counting options and their values.\n"
      "_melvorin_cli_place() {\n"
      "  local i place=0 word\n"
      "  for ((i = 2; i < COMP_CWORD; i++)); do\n"
      "    word=${COMP_WORDS[i]}\n"
      "    if [[ \" $_melvorin_cli_valued \" == *\" $word \"* ]]; then\n"
      "      ((i++))\n"
      "    elif [[ $word != -* || $word == - ]]; then\n"
      "      ((place++))\n"
      "    fi\n"
      "  done\n"
      "  echo $place\n"
      "}\n";
  // One list serves all commands, so a name must not take a value in one command and be a flag in
  // another. The blanks around both sides compare whole names; without them -o would be found
  // inside --output.
  std::string valued;
  for (const auto& [command, action] : commandLine.commands)
    for (const CLI::Option* option : optionsOf(*command))
      if (!isFlag(*option))
        for (const std::string& name : splitNames(allNames(*option)))
          if ((" " + valued + " ").find(" " + name + " ") == std::string::npos)
            valued += (valued.empty() ? "" : " ") + name;
  script += "_melvorin_cli_valued='" + valued + "'\n" + "complete -F _melvorin_cli melvorin-cli\n";
  return script;
}

std::string zshCompletion() {
  const CommandLine commandLine;
  std::string script =
      "#compdef melvorin-cli\n"
      "# zsh completion for melvorin-cli, made from its command table.\n"
      "_melvorin_cli() {\n"
      "  local -a commands\n"
      "  commands=(\n";
  for (const auto& [command, action] : commandLine.commands)
    script += "    '" + command->get_name() + ":" + zshText(command->get_description()) + "'\n";
  // The shift and the lowered CURRENT drop the program's name, so _arguments sees the command as
  // the first word and counts the arguments after it from 1.
  script +=
      "    'help:справка о команде'\n"
      "  )\n"
      "  if (( CURRENT == 2 )); then\n"
      "    _describe 'команда' commands\n"
      "    compadd -- --help --version\n"
      "    return\n"
      "  fi\n"
      "  local command=$words[2]\n"
      "  shift words\n"
      "  (( CURRENT-- ))\n"
      "  case $command in\n"
      "    help) _describe 'команда' commands ;;\n";
  for (const auto& [command, action] : commandLine.commands) {
    script += "    " + command->get_name() + ")\n      _arguments -s \\\n";
    for (const CLI::Option* option : command->get_options([](const CLI::Option* o) { return o->nonpositional(); }))
      script += zshOption(*option);
    int place = 1;
    for (const CLI::Option* argument : argumentsOf(*command)) {
      const std::string name = argument->get_name(true);
      // One colon after the place makes the argument required, two make it optional.
      script += "      '" + std::to_string(place++) + (argument->get_required() ? ":" : "::") + zshText(name) + ":" +
                zshValue(name, {}) + "' \\\n";
    }
    // The last spec ends in a backslash too, so this line continues the _arguments call, and ;;
    // ends both the call and the branch.
    script += "      ;;\n";
  }
  script +=
      "  esac\n"
      "}\n"
      "_melvorin_cli \"$@\"\n";
  return script;
}

}  // namespace melvorin::cli
