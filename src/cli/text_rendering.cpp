/*
 * Holds the argument setup and the rendering step for commands that turn a list file into text.
 * The setup functions bind options to the caller's structs, and renderList() later reads the list
 * into a table and renders it with those settings.
 */
#include "cli/text_rendering.h"

#include <CLI/CLI.hpp>

#include "cli/option_values.h"
#include "platform/clock.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/list_file.h"

namespace melvorin::cli {

// The options and the callback keep references to `arguments`, so it must outlive parsing.
void addTextArguments(CLI::App& command, TextArguments& arguments) {
  inputFile(command.add_option("LIST.mlv", arguments.list, "файл списка («-» — стандартный ввод)"))->required();
  command.add_flag("--date-time", arguments.dateTime, "в конце дата и время (не в форме для печати)");
  command.add_option("--caption", arguments.caption, "в конце эта подпись, любой текст")
      ->type_name("TEXT")
      ->each([&arguments](const std::string&) { arguments.captionGiven = true; });
}

// `outputType` is used just as the label in the help; it doesn't choose or check a format.
void addExportArguments(CLI::App& command, ExportArguments& arguments, const char* outputType) {
  addTextArguments(command, arguments.text);
  outputFile(command.add_option("-o,--output", arguments.output,
                                "файл для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name(outputType);
}

TextDocument renderList(const TextArguments& arguments, TextForm form) {
  SongTable table;
  table.fill(readListFile(arguments.list, systemFileSystem(), ListSource::AnyFile), FillMarks::FromNumberText);
  // The caption is converted from UTF-8 to CP1251 here, even when none was given and it is empty.
  const TextRenderOptions options{arguments.dateTime, arguments.captionGiven, utf8ToCp1251(arguments.caption)};
  return renderTable(table, form, {options, SystemClock().now(), russianShortMonthNames(), sansSerifDigitWidth()});
}

}  // namespace melvorin::cli
