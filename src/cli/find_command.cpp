#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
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

int runFind(const FindArguments& parsed, std::ostream& out) {
  SongTable table;
  readListTable(parsed.list, table);
  TableSearch search;
  search.setMode(FindMode::FindAndMark);
  search.setCaseSensitive(parsed.caseSensitive);
  search.setUnmark(parsed.unmark);
  search.setTextFromUtf8(parsed.text);
  TableState state;
  const int count = search.markAll(table, state);
  writeListTable(parsed.output, table);
  out << terminalText(markAllMessage(count)) << "\n";
  return kExitOk;
}

}  // namespace

CommandAction findCommand(CLI::App& command) {
  command.description("mark every row with a cell that contains TEXT, as mark all in the find dialog does");
  auto parsed = std::make_shared<FindArguments>();
  command.add_option("LIST.mlv", parsed->list, "the list file to read")->required();
  command.add_option("TEXT", parsed->text, "the text to look for in columns 1 to 9")->required();
  command.add_flag("--case", parsed->caseSensitive, "tell capitals from small letters");
  command.add_flag("--unmark", parsed->unmark, "a found row that is already marked loses its mark");
  command.add_option("-o,--output", parsed->output, "the list file to write (replaced when it exists)")
      ->required()
      ->type_name("OUT.mlv");
  return [parsed](std::ostream& out, std::ostream& /*err*/) { return runFind(*parsed, out); };
}

}  // namespace melvorin::cli
