/*
 * Adds the scan command to a CLI11 subcommand and returns its action. The action checks the
 * folder, walks it with several readers, gathers the encoded rows in a ListFileRows and writes
 * them as one list file. Messages follow the walk: first why it stopped, then, once the file is
 * written, how many rows it holds.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "cli/walk_stop_line.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/scan_messages.h"
#include "scan/walker.h"
#include "store/list_file.h"

namespace melvorin::cli {

namespace {

struct ScanArguments {
  std::string folder;
  std::string output;
  bool manyFiles = false;
  int jobs = kDefaultReaders;
};

// Readers beyond this gain nothing on any disk measured and only cost threads.
constexpr int kMaxJobs = 256;

int runScan(const ScanArguments& parsed, const CommandStreams& streams) {
  // Checked first, so a path that is no folder throws before the walk starts and before the output
  // is touched.
  requireFolder(parsed.folder);
  const NumericDateTimeTexts dateTimeTexts;
  // Rows carry absolute folders, so that the list stays useful wherever it is opened.
  // The readers encode the rows as they read, and the list is put together while they go on.
  ListFileRows rows;
  // The work is split in two: the first function encodes a row into the string it is given and
  // touches nothing shared, while the second alone changes rows. It holds rows by reference, so
  // rows must outlive the walk.
  const RowOutput output{[](const SongRow& row, std::string& out) { ListFileRows::encodeRow(row.cells, out); },
                         [&rows](std::string_view encoded) { rows.appendEncoded(encoded); }};
  const WalkResult result = walk(absolutePath(parsed.folder), WalkLimits::forManyFilesOption(parsed.manyFiles),
                                 dateTimeTexts, {}, systemFileSystem(), parsed.jobs, {}, output);
  printWalkStop(result.stop, streams.err);

  // Reached however the walk stopped, so the rows found before an unreadable file are still saved.
  writeListFile(parsed.output, rows, systemFileSystem());
  streams.report << terminalText(processedFilesStatus(rows.count())) << "\n";
  // Only a failed read makes the exit status a failure; a walk that stopped for another reason
  // still ends with kExitOk.
  return stoppedBy(result.stop, WalkStop::Reason::ReadFailed) ? kExitFailure : kExitOk;
}

}  // namespace

CommandAction scanCommand(CLI::App& command) {
  command.description("заносит караоке-файлы из папки DIR и всех папок в ней в файл списка");
  command.footer(
      "Обход идёт по папке DIR и всем папкам в ней, в ширину, и даёт по строке на каждый файл, в имени "
      "которого есть kar или KAR; в строках абсолютные пути папок. Файл списка заменяется целиком: при "
      "любом сбое старый файл остаётся как был. Файл, который не читается, останавливает обход: строки, "
      "найденные до него, записываются, код выхода 1.");
  auto parsed = std::make_shared<ScanArguments>();
  // Not marked as an input file: requireFolder takes "-" as an ordinary path.
  command.add_option("DIR", parsed->folder, "папка для обхода, со всеми папками в ней")->required();
  outputFile(command.add_option("-o,--output", parsed->output,
                                "файл списка для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("LIST.mlv");
  command.add_flag("--many-files", parsed->manyFiles, "пределы обхода для очень больших собраний");
  command
      .add_option("--jobs", parsed->jobs,
                  "сколько караоке-файлов читать одновременно: от 1 до " + std::to_string(kMaxJobs) +
                      " (1 — по очереди; по умолчанию 8, и до 32, пока чтения ждут диск)")
      ->check(integerIn(1, kMaxJobs))
      ->type_name("N");
  return [parsed](const CommandStreams& streams) { return runScan(*parsed, streams); };
}

}  // namespace melvorin::cli
