#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/walk_stop_line.h"
#include "model/song_table.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/catalogue_update.h"

namespace melvorin::cli {

namespace {

struct UpdateArguments {
  std::string list;
  std::string folder;
  std::string output;
  bool keepMissing = false;
  bool manyFiles = false;
};

int runUpdate(const UpdateArguments& parsed, std::ostream& out, std::ostream& err) {
  SongTable table;
  readListTable(parsed.list, table);
  const std::string folder = parsed.folder.empty() ? commonFolder(table) : absolutePath(parsed.folder);
  if (folder.empty()) {
    err << "melvorin-cli: update: the list's rows name no folder; give DIR\n";
    return kExitFailure;
  }
  if (!systemFileSystem().isFolder(folder)) {
    err << "melvorin-cli: update: '" << terminalPath(folder) << "' is not a folder\n";
    return kExitFailure;
  }

  const NumericDateTimeTexts dateTimeTexts;
  const CatalogueUpdate update =
      updateCatalogue(table, folder, {WalkLimits::forManyFilesOption(parsed.manyFiles), parsed.keepMissing},
                      dateTimeTexts, {}, systemFileSystem());
  printWalkStop(update.stop, err);
  if (!update.applied()) {
    err << "melvorin-cli: update: the walk stopped before its end; nothing written\n";
    return kExitFailure;
  }
  writeListTable(parsed.output, table);
  out << terminalText(updateReport(update.counts)) << "\n";
  return kExitOk;
}

}  // namespace

CommandAction updateCommand(CLI::App& command) {
  command.description("bring a list file up to date with the karaoke files under DIR");
  command.footer(
      "DIR is walked as scan walks it. A file whose size, date and time are those its row shows keeps its\n"
      "row as it is (edited texts and the mark included), and its head is not read again; a changed file\n"
      "gets its row read anew in the same place, mark kept; a new file gets a row at the end; the row of\n"
      "a file that is gone goes, or with --keep-missing stays and is marked. Rows of other folders, and\n"
      "rows that name no file, stay as they are, and so does the order. DIR defaults to the folder that\n"
      "the rows have in common. When the walk stops before its end (a file that cannot be read, too many\n"
      "folders), nothing is written and the status is 1.");
  auto parsed = std::make_shared<UpdateArguments>();
  command.add_option("LIST.mlv", parsed->list, "the list file to bring up to date")->required();
  command.add_option("DIR", parsed->folder, "the folder to walk (default: the folder the rows have in common)");
  command.add_option("-o,--output", parsed->output, "the list file to write (replaced when it exists)")
      ->required()
      ->type_name("OUT.mlv");
  command.add_flag("--keep-missing", parsed->keepMissing, "keep the rows of files that are gone, marked");
  command.add_flag("--many-files", parsed->manyFiles, "the walk's limits for very big collections");
  return [parsed](std::ostream& out, std::ostream& err) { return runUpdate(*parsed, out, err); };
}

}  // namespace melvorin::cli
