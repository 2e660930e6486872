/*
 * Defines the CLI11 command that brings a list file into line with the files in a folder. Parsing
 * fills a shared set of arguments, and the returned action then reads the old list, settles the
 * folder, collects the new rows and writes them out. Writing comes last, after each check that can
 * end the run with a failure code.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "cli/walk_stop_line.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/catalogue_update.h"
#include "scan/scan_messages.h"
#include "store/list_file.h"

namespace melvorin::cli {

namespace {

struct UpdateArguments {
  std::string list;
  std::string folder;
  std::string output;
  bool keepMissing = false;
  bool manyFiles = false;
};

int runUpdate(const UpdateArguments& parsed, const CommandStreams& streams) {
  // The rows go from the old list's bytes to the new list without a table.
  const FileBytes bytes = readListBytes(parsed.list, systemFileSystem(), FileSource::AnyFile);
  // Built over a view of `bytes`, which lives until the function returns and so outlasts the use
  // of the rows.
  const ListRows rows(bytes.view());
  // An empty DIR argument counts as none given, so the folder then comes from the rows themselves.
  const std::string folder = parsed.folder.empty() ? commonFolder(rows) : absolutePath(parsed.folder);
  if (folder.empty()) {
    streams.err << "melvorin-cli: update: у строк списка нет общей папки; укажите DIR\n";
    return kExitFailure;
  }
  requireFolder(folder);

  const NumericDateTimeTexts dateTimeTexts;
  ListFileRows updated;
  const CatalogueUpdate update =
      updateListRows(rows, folder, {WalkLimits::forManyFilesOption(parsed.manyFiles), parsed.keepMissing},
                     dateTimeTexts, {}, systemFileSystem(), updated);
  // Printed before the check below, so that the reason for a stop stands above the line saying
  // nothing was written. Whether to write is decided by applied() alone, since a stop can also be
  // silent.
  printWalkStop(update.stop, streams.err);
  if (!update.applied()) {
    streams.err << "melvorin-cli: update: обход остановлен до конца; ничего не записано\n";
    return kExitFailure;
  }
  writeListFile(parsed.output, updated, systemFileSystem());
  streams.report << terminalText(updateReport(update.counts)) << "\n";
  return kExitOk;
}

}  // namespace

CommandAction updateCommand(CLI::App& command) {
  command.description("приводит файл списка в соответствие с караоке-файлами в папке DIR");
  command.footer(
      "Папка DIR обходится так же, как при scan. Файл, у которого размер, дата и время те же, что в его "
      "строке, сохраняет строку как есть (с изменёнными текстами и пометкой), и его заголовок заново не "
      "читается; у изменённого файла строка читается заново на том же месте, пометка остаётся; новый "
      "файл получает строку в конце; строка пропавшего файла уходит, а с --keep-missing остаётся и "
      "помечается. Строки других папок и строки, которые не называют файла, остаются как есть, порядок "
      "тоже. По умолчанию DIR — общая папка строк списка. Если обход остановился до конца (файл не "
      "читается, слишком много папок), ничего не записывается, код выхода 1.");
  // The options keep references to these fields and are filled during parsing, after this function
  // has returned. The copy of the pointer in the returned action keeps the fields alive until it
  // runs.
  auto parsed = std::make_shared<UpdateArguments>();
  inputFile(command.add_option("LIST.mlv", parsed->list, "файл списка для обновления («-» — стандартный ввод)"))
      ->required();
  command.add_option("DIR", parsed->folder, "папка для обхода (по умолчанию общая папка строк списка)");
  outputFile(command.add_option("-o,--output", parsed->output,
                                "файл списка для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("OUT.mlv");
  command.add_flag("--keep-missing", parsed->keepMissing, "оставить строки пропавших файлов, с пометкой");
  command.add_flag("--many-files", parsed->manyFiles, "пределы обхода для очень больших собраний");
  return [parsed](const CommandStreams& streams) { return runUpdate(*parsed, streams); };
}

}  // namespace melvorin::cli
