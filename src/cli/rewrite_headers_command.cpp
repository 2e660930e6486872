#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "file_ops/header_rewrite.h"
#include "model/song_table.h"
#include "platform/file_system.h"

namespace melvorin::cli {

namespace {

struct RewriteHeadersArguments {
  std::string listPath;
  bool markedOnly = false;
};

// The texts of the list are what the user asks for here, so a table from a list file is written.
int runRewriteHeaders(const RewriteHeadersArguments& arguments, const CommandStreams& streams) {
  SongTable table;
  readListTable(arguments.listPath, table);
  const HeaderRewriteResult result = rewriteHeaders(table, systemFileSystem(), arguments.markedOnly, {});
  streams.report << "Записано копий с «$» в начале имени: " << result.rewritten << "\n";
  if (const FailedFiles notRewritten = result.notRewritten(); !notRewritten.empty()) {
    streams.report << terminalText(headerRewriteFailuresHeading(notRewritten.size())) << "\n";
    // Files copied as they are were handled as asked: a report; rows without a copy are errors.
    streams.report << failedFilesLines(result.unchanged);
    streams.err << failedFilesLines(result.failed);
  }
  if (result.cutTexts > 0)
    streams.report << "Укорочено текстов, чтобы их прочло сканирование: " << result.cutTexts << "\n";
  return result.failed.empty() ? kExitOk : kExitFailure;
}

}  // namespace

CommandAction rewriteHeadersCommand(CLI::App& command) {
  command.description("записывает тексты списка в копию каждого файла, названную с «$» в начале");
  auto arguments = std::make_shared<RewriteHeadersArguments>();
  inputFile(command.add_option("LIST.mlv", arguments->listPath,
                               "файл списка, строки которого называют файлы («-» — стандартный ввод)"))
      ->required();
  command.add_flag("--marked", arguments->markedOnly, "только помеченные строки");
  return [arguments](const CommandStreams& streams) { return runRewriteHeaders(*arguments, streams); };
}

}  // namespace melvorin::cli
