#include "cli/text_rendering.h"

#include <CLI/CLI.hpp>

#include "platform/clock.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/list_file.h"

namespace melvorin::cli {

void addTextArguments(CLI::App& command, TextArguments& arguments) {
  command.add_option("LIST.mlv", arguments.list, "the list file to render")->required();
  command.add_flag("--date-time", arguments.dateTime, "end with the date and time (not in the print form)");
  command.add_option("--caption", arguments.caption, "end with this caption")->each([&arguments](const std::string&) {
    arguments.captionGiven = true;
  });
}

void addExportArguments(CLI::App& command, ExportArguments& arguments, const char* outputType) {
  addTextArguments(command, arguments.text);
  command.add_option("-o,--output", arguments.output, "the file to write (replaced when it exists)")
      ->required()
      ->type_name(outputType);
}

TextDocument renderList(const TextArguments& arguments, TextForm form) {
  SongTable table;
  table.fill(readListFile(arguments.list, systemFileSystem()), FillMarks::FromNumberText);
  const TextRenderOptions options{arguments.dateTime, arguments.captionGiven, utf8ToCp1251(arguments.caption)};
  return renderTable(table, form, {options, SystemClock().now(), russianShortMonthNames(), sansSerifDigitWidth()});
}

}  // namespace melvorin::cli
