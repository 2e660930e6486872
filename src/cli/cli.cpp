/*
 * Turns an argument list into the run of one command and an exit status. The CommandLine
 * constructor fills the parser from the command table and keeps each command's action beside its
 * part of the parser. run() answers help, version and bad arguments itself, then passes the chosen
 * action to runAction(). Around the action, file arguments given as "-" are replaced by paths from
 * StandardStreamFiles, and the output is copied to the real stream afterwards.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <utility>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/option_values.h"
#include "cli/standard_stream_files.h"
#include "cli/usage_errors.h"
#include "platform/failure.h"

namespace melvorin::cli {

namespace {

constexpr const char* kVersionText = "melvorin-cli " MELVORIN_VERSION;

std::string failureLine(const Failure& failure) { return errorLine(failureMessage(failure)); }

// Matches the whole name exactly and gives null when there is no such command. The parser in
// `commandLine` owns the result.
CLI::App* namedCommand(const CommandLine& commandLine, const std::string& name) {
  for (const auto& [command, action] : commandLine.commands)
    if (command->get_name() == name) return command;
  return nullptr;
}

// The parse error's line: the command it is about, what is wrong, and where help is.
std::string usageLine(const CLI::App* command, const std::string& text) {
  const std::string where = command ? command->get_name() + ": " : "";
  const std::string help = command ? "melvorin-cli " + command->get_name() + " --help" : "melvorin-cli --help";
  // The text quotes the arguments, which may hold anything.
  return "melvorin-cli: " + where + terminalLine(text, false) + " (справка: " + help + ")\n";
}

// "-" for a file argument: standard input or output through a private file.
void resolveStandardStreams(CLI::App& command, StandardStreamFiles& streams) {
  for (CLI::Option* option : command.get_options()) {
    // Options that were not given have no results, so the count is tested before front() is read.
    if (option->count() == 0 || option->results().front() != "-") continue;
    std::string path;
    if (isInputFile(*option))
      path = streams.inputPath();
    else if (isOutputFile(*option))
      path = streams.outputPath();
    else
      continue;
    // Parsing is over by now, so the value "-" has already been stored in the command's arguments.
    // Clearing the option, adding the path and running the callback by hand stores the path in its
    // place, where the action will read it.
    option->clear();
    option->add_result(path);
    option->run_callback();
  }
}

}  // namespace

CommandLine::CommandLine()
    : app("Заносит караоке-файлы (.kar) в файлы списков Melvorin (.mlv) и работает с этими списками.", "melvorin-cli") {
  app.set_version_flag("--version", kVersionText, "показать версию");
  app.set_help_flag("-h,--help", "показать эту справку");
  // Exactly one command must be given; otherwise parse() throws, and run() relies on that when it
  // looks up the chosen command.
  app.require_subcommand(1);
  app.footer(
      "Вместо имени входного файла можно дать «-»: это стандартный ввод; «-o -» пишет на стандартный "
      "вывод.\n\nДанные (строки, тексты, списки файлов) идут на стандартный вывод, отчёты и ошибки — на "
      "стандартный поток ошибок.\n\nКоды выхода: 0 — готово, 1 — сбой (файл не читается или не пишется, "
      "файл не является списком), 2 — неверные аргументы.");
// `function` declares the command's own arguments before -q is added, so -q comes after them in
// the order of declaration. The returned action is stored with its parser part, in the order of
// the table.
#define MELVORIN_CLI_ADD_COMMAND(name, function) \
  { \
    CLI::App* command = app.add_subcommand(name); \
    command->set_help_flag("-h,--help", "показать эту справку"); \
    CommandAction action = function(*command); \
    command->add_flag("-q,--quiet")->description("без отчётов: только данные и ошибки"); \
    commands.emplace_back(command, std::move(action)); \
  }
  MELVORIN_CLI_COMMANDS(MELVORIN_CLI_ADD_COMMAND)
#undef MELVORIN_CLI_ADD_COMMAND
}

int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine commandLine;
  CLI::App& app = commandLine.app;
  const auto& commands = commandLine.commands;

  // "help COMMAND" is "COMMAND --help".
  if (!arguments.empty() && arguments.front() == "help") {
    if (arguments.size() == 1) {
      out << toolHelp(commandLine);
      return kExitOk;
    }
    const CLI::App* command = namedCommand(commandLine, arguments[1]);
    // A surplus word is reported first, even if the command is unknown as well: "help scan x"
    // complains about x.
    if (arguments.size() > 2 || !command) {
      err << usageLine(nullptr, arguments.size() > 2 ? "лишний аргумент «" + arguments[2] + "»"
                                                     : "неизвестная команда «" + arguments[1] + "»");
      return kExitUsage;
    }
    out << commandHelp(*command);
    return kExitOk;
  }

  try {
    // The first word is checked before CLI11 sees it, so that the message can name the unknown
    // word. An empty argument list passes this test and fails in parse(), which wants a command.
    if (!arguments.empty() && !namedCommand(commandLine, arguments.front())) {
      const std::string& first = arguments.front();
      const bool toolOption = first == "-h" || first == "--help" || first == "--version";
      if (!toolOption) {
        err << usageLine(
            nullptr, first.starts_with('-') ? "неизвестный параметр " + first : "неизвестная команда «" + first + "»");
        return kExitUsage;
      }
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // A command that has started means the help flag was its own: "scan --help" prints the help of
    // scan, "--help" that of the tool.
    const std::vector<CLI::App*> started = app.get_subcommands();
    out << (started.empty() ? toolHelp(commandLine) : commandHelp(*started.front()));
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    out << kVersionText << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    // CLI11's help and version exceptions derive from ParseError too, so this handler has to stay
    // after theirs.
    const std::vector<CLI::App*> started = app.get_subcommands();
    err << usageLine(started.empty() ? nullptr : started.front(), usageErrorText(error));
    return kExitUsage;
  }

  // parse() has returned, so one command was parsed and the search cannot end at commands.end().
  const auto chosen =
      std::find_if(commands.begin(), commands.end(), [](const auto& entry) { return entry.first->parsed(); });
  // A stream without a buffer discards what is written to it, so actions can write reports without
  // asking about --quiet.
  std::ostream silent(nullptr);
  const bool quiet = chosen->first->get_option("--quiet")->count() > 0;
  const CommandStreams streams{out, quiet ? silent : err, err};
  // Declared outside the lambda, so that it lives until the action and the copying are done.
  StandardStreamFiles standardFiles(in);
  return runAction(
      [&](const CommandStreams& given) {
        // These steps run inside the action given to runAction(), so a Failure from preparing or
        // copying the streams is reported like one from the command. A Failure in the command
        // skips copyOutput(); a non-zero status does not.
        resolveStandardStreams(*chosen->first, standardFiles);
        const int status = chosen->second(given);
        standardFiles.copyOutput(given.out);
        return status;
      },
      streams);
}

// Only Failure is turned into a status here; other exceptions pass through to the caller.
int runAction(const CommandAction& action, const CommandStreams& streams) {
  try {
    return action(streams);
  } catch (const Failure& failure) {
    streams.err << failureLine(failure);
    return kExitFailure;
  }
}

}  // namespace melvorin::cli
