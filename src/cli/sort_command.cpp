#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "model/table_state.h"
#include "table_ops/sort_table.h"

namespace melvorin::cli {

namespace {

// The names of --by, in the order of SortKey.
const std::vector<std::string> kKeyNames = {"name", "path", "title", "words", "composer", "maker", "size", "date"};

struct SortArguments {
  std::string list;
  std::string key;
  std::string output;
};

int runSort(const SortArguments& parsed) {
  SongTable table;
  readListTable(parsed.list, table);
  TableState state;
  const auto key = std::find(kKeyNames.begin(), kKeyNames.end(), parsed.key) - kKeyNames.begin();
  sortTable(table, state, static_cast<SortKey>(key));
  writeListTable(parsed.output, table);
  return kExitOk;
}

}  // namespace

CommandAction sortCommand(CLI::App& command) {
  command.description("order the rows of a list file by one column, as the program's sort commands do");
  auto parsed = std::make_shared<SortArguments>();
  command.add_option("LIST.mlv", parsed->list, "the list file to read")->required();
  command
      .add_option("--by", parsed->key,
                  "the column: the file name, its folder, the title, the words author, "
                  "the composer, who made the file, the size, or the date and time")
      ->required()
      ->check(CLI::IsMember(kKeyNames).description(""))
      ->type_name("name|path|title|words|composer|maker|size|date");
  command.add_option("-o,--output", parsed->output, "the list file to write (replaced when it exists)")
      ->required()
      ->type_name("OUT.mlv");
  return [parsed](std::ostream& /*out*/, std::ostream& /*err*/) { return runSort(*parsed); };
}

}  // namespace melvorin::cli
