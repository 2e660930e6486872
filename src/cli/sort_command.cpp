/*
 * Sorts a list file by one column and writes the result as a list file. Parsing stores the paths
 * and the column name; the action then reads the table, turns the name into a SortKey by its
 * position in the name list, sorts and writes. Writing comes last, so an exception while reading
 * or sorting means the writer isn't reached.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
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
  // The sort takes a table state along with the table; a fresh one is enough here and is dropped
  // on return, as just the table is written.
  TableState state;
  // The index is the key: "title" is at 2 and becomes SortKey 2. An unknown name would give 8, one
  // past the last, so this relies on the check of --by against the same vector.
  const auto key = std::find(kKeyNames.begin(), kKeyNames.end(), parsed.key) - kKeyNames.begin();
  sortTable(table, state, static_cast<SortKey>(key));
  writeListTable(parsed.output, table);
  return kExitOk;
}

}  // namespace

CommandAction sortCommand(CLI::App& command) {
  command.description("упорядочивает строки файла списка по одному столбцу, как команды сортировки программы");
  auto parsed = std::make_shared<SortArguments>();
  inputFile(command.add_option("LIST.mlv", parsed->list, "файл списка («-» — стандартный ввод)"))->required();
  command
      .add_option("--by", parsed->key,
                  "столбец: name — имя файла, path — папка, title — название, words — автор слов, composer — "
                  "композитор, maker — кем сделан, size — размер, date — дата и время")
      ->required()
      ->check(oneOf(kKeyNames))
      ->type_name("name|path|title|words|composer|maker|size|date");
  outputFile(command.add_option("-o,--output", parsed->output,
                                "файл списка для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("OUT.mlv");
  return [parsed](const CommandStreams&) { return runSort(*parsed); };
}

}  // namespace melvorin::cli
