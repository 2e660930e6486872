#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/walk_stop_line.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/scan_messages.h"
#include "scan/walker.h"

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

int runScan(const ScanArguments& parsed, std::ostream& err) {
  if (!systemFileSystem().isFolder(parsed.folder)) {
    err << "melvorin-cli: scan: '" << terminalPath(parsed.folder) << "' is not a folder\n";
    return kExitFailure;
  }

  const NumericDateTimeTexts dateTimeTexts;
  // Rows carry absolute folders, so that the list stays useful wherever it is opened.
  WalkResult result = walk(absolutePath(parsed.folder), WalkLimits::forManyFilesOption(parsed.manyFiles), dateTimeTexts,
                           {}, systemFileSystem(), parsed.jobs);
  printWalkStop(result.stop, err);

  SongTable table;
  table.fill(std::move(result.rows), FillMarks::None);
  writeListTable(parsed.output, table);
  err << terminalText(processedFilesStatus(table.rowCount())) << "\n";
  return stoppedBy(result.stop, WalkStop::Reason::ReadFailed) ? kExitFailure : kExitOk;
}

}  // namespace

CommandAction scanCommand(CLI::App& command) {
  command.description("catalogue the karaoke files under DIR into a list file");
  command.footer(
      "The walk goes through DIR and every folder below it, breadth first, and makes one row for every\n"
      "file whose name contains kar or KAR; rows carry absolute folders. The list file is replaced as a\n"
      "whole: when anything fails, the old file stays as it was. A file that cannot be read stops the\n"
      "walk: the rows found before it are written, and the status is 1.");
  auto parsed = std::make_shared<ScanArguments>();
  command.add_option("DIR", parsed->folder, "the folder to walk, with every folder below it")->required();
  command.add_option("-o,--output", parsed->output, "the list file to write (replaced when it exists)")
      ->required()
      ->type_name("LIST.mlv");
  command.add_flag("--many-files", parsed->manyFiles, "the walk's limits for very big collections");
  command
      .add_option("--jobs", parsed->jobs,
                  "karaoke files read at once (1: one after the other; by default 8, growing to 32 while "
                  "the reads wait on the disk)")
      ->check(CLI::Range(1, kMaxJobs).description(""))
      ->type_name("N");
  return [parsed](std::ostream& /*out*/, std::ostream& err) { return runScan(*parsed, err); };
}

}  // namespace melvorin::cli
