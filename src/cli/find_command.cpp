/*
 * Adds the search command to a CLI11 subcommand and returns the action that runs it. Parsing fills
 * a shared FindArguments; the action then reads the list into a table, lets TableSearch mark the
 * matching rows, writes the table out and reports the count.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "model/table_state.h"
#include "search/table_search.h"

namespace melvorin::cli {

namespace {

struct FindArguments {
  std::string list;
  std::string text;
  bool caseSensitive = false;
  bool unmark = false;
  std::string output;
};

int runFind(const FindArguments& parsed, const CommandStreams& streams) {
  SongTable table;
  readListTable(parsed.list, table);
  TableSearch search;
  search.setMode(FindMode::FindAndMark);
  search.setCaseSensitive(parsed.caseSensitive);
  search.setUnmark(parsed.unmark);
  search.setTextFromUtf8(parsed.text);
  TableState state;
  const int count = search.markAll(table, state);
  // Runs whatever the count is, so a search that matches nothing still writes the output file and
  // ends with kExitOk.
  writeListTable(parsed.output, table);
  streams.report << terminalText(markAllMessage(count)) << "\n";
  return kExitOk;
}

}  // namespace

CommandAction findCommand(CLI::App& command) {
  command.description("помечает каждую строку, в ячейке которой есть TEXT, как «пометить все» в окне поиска");
  // CLI11 holds references to these fields and fills them after this function has returned, so the
  // returned lambda shares ownership to keep them alive.
  auto parsed = std::make_shared<FindArguments>();
  inputFile(command.add_option("LIST.mlv", parsed->list, "файл списка («-» — стандартный ввод)"))->required();
  command.add_option("TEXT", parsed->text, "текст для поиска в столбцах с 1 по 9")->required();
  command.add_flag("--case", parsed->caseSensitive, "различать заглавные и строчные буквы");
  command.add_flag("--unmark", parsed->unmark, "найденная строка, которая уже помечена, теряет пометку");
  outputFile(command.add_option("-o,--output", parsed->output,
                                "файл списка для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("OUT.mlv");
  return [parsed](const CommandStreams& streams) { return runFind(*parsed, streams); };
}

}  // namespace melvorin::cli
