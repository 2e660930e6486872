#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "platform/date_time_texts.h"

namespace melvorin::cli {

namespace {

struct ImportArguments {
  std::string workbook;
  std::string output;
};

int runImport(const ImportArguments& parsed, std::ostream& err) {
  const NumericDateTimeTexts dateTimeTexts;
  ImportedTable imported = importTable(readWorkbook(parsed.workbook), CellTextForms{dateTimeTexts});
  SongTable table;
  table.fill(std::move(imported.rows), FillMarks::None);
  writeListTable(parsed.output, table);
  err << terminalText(importedRowsText(table.rowCount())) << "\n";
  return kExitOk;
}

}  // namespace

CommandAction importExcelCommand(CLI::App& command) {
  command.description("read the first sheet of an .xls or .xlsx workbook into a list file");
  auto parsed = std::make_shared<ImportArguments>();
  command.add_option("FILE", parsed->workbook, "the workbook to read")->required();
  command.add_option("-o,--output", parsed->output, "the list file to write (replaced when it exists)")
      ->required()
      ->type_name("LIST.mlv");
  return [parsed](std::ostream& /*out*/, std::ostream& err) { return runImport(*parsed, err); };
}

}  // namespace melvorin::cli
