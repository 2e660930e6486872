#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>
#include <utility>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "platform/failure.h"

namespace melvorin::cli {

namespace {

constexpr const char* kVersionText = "melvorin-cli " MELVORIN_VERSION;

std::string failureLine(const Failure& failure) { return errorLine(failureMessage(failure)); }

}  // namespace

CommandLine::CommandLine()
    : app("Catalogues karaoke files (.kar) into Melvorin list files (.mlv) and reads them.", "melvorin-cli") {
  app.set_version_flag("--version", kVersionText, "show the version");
  app.set_help_flag("-h,--help", "show this help, or a command's help after its name");
  app.require_subcommand(1);
  app.footer("Exit status: 0 done, 1 a failure (bad file, unreadable file), 2 bad arguments.");
#define MELVORIN_CLI_ADD_COMMAND(name, function) \
  { \
    CLI::App* command = app.add_subcommand(name); \
    command->set_help_flag("-h,--help", "show this help"); \
    commands.emplace_back(command, function(*command)); \
  }
  MELVORIN_CLI_COMMANDS(MELVORIN_CLI_ADD_COMMAND)
#undef MELVORIN_CLI_ADD_COMMAND
}

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CommandLine commandLine;
  CLI::App& app = commandLine.app;
  const auto& commands = commandLine.commands;

  try {
    const auto named = [&](const auto& entry) { return entry.first->get_name() == arguments.front(); };
    if (!arguments.empty() && !arguments.front().starts_with('-') &&
        std::none_of(commands.begin(), commands.end(), named))
      throw CLI::ExtrasError("unknown command '" + arguments.front() + "'", CLI::ExitCodes::ExtrasError);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    out << kVersionText << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    const std::vector<CLI::App*> started = app.get_subcommands();
    const std::string help =
        started.empty() ? "melvorin-cli --help" : "melvorin-cli " + started.front()->get_name() + " --help";
    // The message quotes the arguments, which may hold anything.
    err << "melvorin-cli: " << terminalLine(error.what(), false) << " (see " << help << ")\n";
    return kExitUsage;
  }

  const auto chosen =
      std::find_if(commands.begin(), commands.end(), [](const auto& entry) { return entry.first->parsed(); });
  return runAction(chosen->second, out, err);
}

int runAction(const CommandAction& action, std::ostream& out, std::ostream& err) {
  try {
    return action(out, err);
  } catch (const Failure& failure) {
    err << failureLine(failure);
    return kExitFailure;
  }
}

}  // namespace melvorin::cli
