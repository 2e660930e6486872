/*
 * Adds the Excel import command to a CLI11 subcommand and returns its action. The action reads the
 * workbook, turns it into rows of text, fills a SongTable with them and writes that table as a
 * list file.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "platform/date_time_texts.h"

namespace melvorin::cli {

namespace {

struct ImportArguments {
  std::string workbook;
  std::string output;
};

int runImport(const ImportArguments& parsed, const CommandStreams& streams) {
  const NumericDateTimeTexts dateTimeTexts;
  ImportedTable imported = importTable(readWorkbook(parsed.workbook), CellTextForms{dateTimeTexts});
  SongTable table;
  // The rows are moved out here, so the count reported below comes from the table and not from
  // imported.
  table.fill(std::move(imported.rows), FillMarks::None);
  writeListTable(parsed.output, table);
  streams.report << terminalText(importedRowsText(table.rowCount())) << "\n";
  return kExitOk;
}

}  // namespace

CommandAction importExcelCommand(CLI::App& command) {
  command.description("заносит первый лист книги Excel (.xls или .xlsx) в файл списка");
  // Shared with the returned lambda, because the options write into it only when the command line
  // is parsed, after this function has ended.
  auto parsed = std::make_shared<ImportArguments>();
  inputFile(command.add_option("FILE", parsed->workbook, "книга .xls или .xlsx («-» — стандартный ввод)"))->required();
  outputFile(command.add_option("-o,--output", parsed->output,
                                "файл списка для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("LIST.mlv");
  return [parsed](const CommandStreams& streams) { return runImport(*parsed, streams); };
}

}  // namespace melvorin::cli
