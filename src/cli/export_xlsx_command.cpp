/*
 * Exports a list to an Excel workbook with the layout taken from program settings. runExport()
 * settles the settings first, then reads the list, gathers table, settings, widths, list texts and
 * time stamp into ExportInputs, and writes the workbook. Unusable settings or a list without rows
 * end with a message and status 1.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "excel/excel_commands.h"
#include "excel/excel_export.h"
#include "model/column_widths.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "store/export_lists.h"
#include "store/program_settings.h"
#include "store/settings_file.h"

namespace melvorin::cli {

namespace {

struct ExportArguments {
  std::string list;
  std::string output;
  std::string settings;
};

// The widest texts by their number of characters: a terminal has no font to measure with.
std::array<int, kColumnCount> widestByCharacters(const SongTable& table) {
  std::array<int, 256> one{};
  // Each of the 256 character codes gets an advance of 1, so the program's own column layout does
  // the counting: a text of three characters measures 3.
  one.fill(1);
  return layoutColumns(table, ColumnWidthMode::Fixed, {}, {}, CharAdvanceMeasure(one), 1).widestTextLengths;
}

int runExport(const ExportArguments& parsed, std::ostream& err) {
  // The defaults are filled in first and stay in force when no settings file is named. A named
  // file is decoded into the same object, and any result but Ok ends the command before the list
  // is read.
  ProgramSettings settings = defaultSettings("");
  const bool fromFile = !parsed.settings.empty();
  if (fromFile) {
    const FileBytes bytes = systemFileSystem().readFile(parsed.settings);
    if (decodeSettings(bytes.view(), settings) != SettingsDecodeResult::Ok) {
      err << "melvorin-cli: export-xlsx: " << terminalLine(parsed.settings, false) << ": это не целый файл настроек\n";
      return kExitFailure;
    }
  }
  SongTable table;
  readListTable(parsed.list, table);
  const ExportInputs inputs{
      table,
      settings,
      widestByCharacters(table),
      exportListText(exportList1Items(), settings.excelList1Index, kExportList1BuiltInText, fromFile),
      exportListText(exportList2Items(), settings.excelList2Index, kExportList2BuiltInText, fromFile),
      exportStampOfNow(settings.excelDateTimeKind, SystemClock())};
  // A false result is reported as a list without rows and gives status 1.
  if (!exportXlsx(inputs, parsed.output, systemFileSystem())) {
    err << "melvorin-cli: export-xlsx: в списке нет строк; ничего не записано\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

CommandAction exportXlsxCommand(CLI::App& command) {
  command.description("выводит файл списка книгой Excel (.xlsx), оформленной так же, как при выводе из программы");
  // Shared with the returned action, because the parser fills it only after this function has
  // returned.
  auto parsed = std::make_shared<ExportArguments>();
  inputFile(command.add_option("LIST.mlv", parsed->list, "файл списка («-» — стандартный ввод)"))->required();
  outputFile(command.add_option("-o,--output", parsed->output,
                                "книга для записи (заменяется, если она есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("OUT.xlsx");
  inputFile(command.add_option("--settings", parsed->settings,
                               "настройки вывода из этого файла prop.dat (без него — настройки по умолчанию)"))
      ->type_name("PROP.DAT");
  // Only the error stream is handed on: the result goes to the output file, and the command prints
  // neither data nor reports.
  return [parsed](const CommandStreams& streams) { return runExport(*parsed, streams.err); };
}

}  // namespace melvorin::cli
