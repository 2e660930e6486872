#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/failed_files.h"

namespace CLI {
class App;
}

namespace melvorin::cli {

// Where a command writes: data (rows, texts, file lists, scores) on `out`; reports (counts, what was
// done) on `report`, which --quiet silences; errors, also per-file failures of a batch, on `err`.
struct CommandStreams {
  std::ostream& out;
  std::ostream& report;
  std::ostream& err;
};

// What a command does once its arguments are parsed: writes to its streams, returns the exit status.
using CommandAction = std::function<int(const CommandStreams& streams)>;

// The command table of melvorin-cli, one line per command, in the order --help lists them.
//
// To add a command NAME: write NAME_command.cpp (the build picks up every *_command.cpp) with
//
//   CommandAction nameCommand(CLI::App& command) {
//     command.description("одна строка для --help");
//     command.footer("the longer text, if any, for NAME --help and the manual page");
//     auto arguments = std::make_shared<NameArguments>();
//     inputFile(command.add_option("LIST.mlv", arguments->list, "..."))->required();
//     return [arguments](const CommandStreams& streams) { return runName(*arguments, streams); };
//   }
//
// and add its line, COMMAND("name", nameCommand) and a backslash, to the list below. Every value
// option names its value (type_name) and checks it with a validator of option_values.h, so that help
// and errors say what is allowed. The help, the manual page and the shell completions are made from
// the same declarations. Bad arguments end with one line and status 2 before the action runs; a
// Failure thrown by the action ends with one line and status 1.
#define MELVORIN_CLI_COMMANDS(COMMAND) \
  COMMAND("scan", scanCommand) \
  COMMAND("update", updateCommand) \
  COMMAND("show", showCommand) \
  COMMAND("text", textCommand) \
  COMMAND("export-rtf", exportRtfCommand) \
  COMMAND("export-docx", exportDocxCommand) \
  COMMAND("export-xlsx", exportXlsxCommand) \
  COMMAND("import-excel", importExcelCommand) \
  COMMAND("rewrite-headers", rewriteHeadersCommand) \
  COMMAND("sort", sortCommand) \
  COMMAND("find", findCommand) \
  COMMAND("duplicates", duplicatesCommand) \
  COMMAND("songbook", songbookCommand) \
  COMMAND("undo-rename", undoRenameCommand) \
  COMMAND("lyrics", lyricsCommand) \
  COMMAND("render", renderCommand) \
  /* each line above ends with a backslash, so that a new command is one new line */

#define MELVORIN_CLI_DECLARE_COMMAND(name, function) CommandAction function(CLI::App& command);
MELVORIN_CLI_COMMANDS(MELVORIN_CLI_DECLARE_COMMAND)
#undef MELVORIN_CLI_DECLARE_COMMAND

// Runs a command's action; a Failure it throws becomes one line on `err` and status 1.
int runAction(const CommandAction& action, const CommandStreams& streams);

// An error message (Windows-1251) as the one line melvorin-cli ends with: "melvorin-cli: " and the
// message, its line breaks made spaces, so that a script finds the whole error on the last line.
std::string errorLine(std::string_view messageCp1251);

// A program message (Windows-1251, "\n\r" for a line break) as UTF-8 lines for a terminal, each
// cleaned as terminalLine() cleans it, since a message may quote a file name.
std::string terminalText(std::string_view message);

// A UTF-8 text as one line that cannot garble the terminal: control characters (C0, DEL and C1: a lone
// CR, escape sequences in file names) become "?", and a tab becomes a space unless `keepTabs`.
std::string terminalLine(std::string_view text, bool keepTabs);
// A cell (Windows-1251) as one field of a tab-separated UTF-8 line.
std::string terminalField(std::string_view textCp1251);
// A path or file name (native bytes, whatever encoding) as a terminal shows it, cleaned as a field.
std::string terminalPath(std::string_view nativePath);

// The failed files of a batch for standard error: one line per file and its reason.
std::string failedFilesLines(const FailedFiles& files);

}  // namespace melvorin::cli
