/*
 * Scores the songs of a list by the chosen columns, then prints the files of the rows that pass
 * the level, prints the scores themselves, or copies the files to a folder. duplicatesCommand()
 * declares options that fill one DuplicatesArguments, shared with the action; searchOptions()
 * translates it for the search. With a copy folder the whole search is left to
 * runDuplicateSearch(); otherwise runDuplicates() does the scoring and the selection in separate
 * steps and writes the result as data.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "duplicates/different_rows.h"
#include "duplicates/duplicate_search.h"
#include "file_ops/row_file.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"
#include "platform/random_source.h"

namespace melvorin::cli {

namespace {

// The column names of --columns, in the order of the dialog's check boxes.
const std::vector<std::string> kColumnNames = {"name", "title", "words", "composer", "maker", "size"};

// The initial values are the defaults for options that are not given. The help texts below repeat
// them in words, so the two have to be changed together.
struct DuplicatesArguments {
  std::string list;
  std::vector<std::string> columns = {"name", "title", "words", "composer", "size"};
  int level = 50;
  bool matchCase = false;
  bool keepQuotes = false;
  // Empty when --seed is not given, which keeps that case apart from a given seed of 0.
  std::optional<std::uint32_t> seed;
  bool scores = false;
  std::string copyTo;
};

// Messages are reports; the files a copy missed are errors, one line each.
class StreamSink final : public MessageSink {
 public:
  explicit StreamSink(const CommandStreams& streams) : streams_(streams) {}
  void message(std::string_view text) override { streams_.report << terminalText(text) << "\n"; }
  void failedFiles(std::string_view heading, const FailedFiles& files) override {
    // The heading is a report and disappears under --quiet, while the lines about the files still
    // reach the error stream.
    message(heading);
    streams_.err << failedFilesLines(files);
  }

 private:
  // Held by reference, so the streams must outlive the sink.
  const CommandStreams& streams_;
};

// Column k of the search is looked up under kColumnNames[k], so both must keep the same order and
// the count must not exceed the list of names. With "--columns name,title" only compared[0] and
// compared[1] become true. The quotes option is turned round: keeping quotes means not ignoring
// them.
DuplicateSearchOptions searchOptions(const DuplicatesArguments& arguments) {
  DuplicateSearchOptions options;
  for (std::size_t k = 0; k < kDuplicateColumnCount; ++k)
    options.texts.compared[k] =
        std::find(arguments.columns.begin(), arguments.columns.end(), kColumnNames[k]) != arguments.columns.end();
  options.texts.matchCase = arguments.matchCase;
  options.texts.ignoreQuotes = !arguments.keepQuotes;
  options.level = arguments.level;
  options.destination = arguments.copyTo;
  return options;
}

int runDuplicates(const DuplicatesArguments& arguments, const CommandStreams& streams) {
  SongTable table;
  readListTable(arguments.list, table);
  // A given seed starts the random numbers for unselected columns at the same point in each run;
  // without one, a fresh value is drawn.
  SeededRandomSource random(arguments.seed ? *arguments.seed : std::random_device{}());
  const DuplicateSearchOptions options = searchOptions(arguments);

  // A copy folder takes precedence: this branch returns before --scores is looked at.
  if (!arguments.copyTo.empty()) {
    StreamSink sink(streams);
    const CopyReport report = runDuplicateSearch({table, random, systemFileSystem(), sink, {}}, options);
    // One file that could not be copied is enough for status 1.
    return report.failed.empty() ? kExitOk : kExitFailure;
  }
  const std::vector<std::int64_t> scores = duplicateScores(prepareDuplicateTexts(table, options.texts, random));
  if (arguments.scores) {
    // The level plays no part here: the scores are printed for the whole list, not only for the
    // rows that would pass.
    for (const std::int64_t score : scores) streams.out << score << "\n";
  } else {
    // One line per file, whatever its name holds.
    for (const int row : differentRows(scores, options.level))
      streams.out << terminalField(fileNameToCp1251(rowFile(table, row, systemFileSystem()).path)) << "\n";
  }
  return kExitOk;
}

}  // namespace

CommandAction duplicatesCommand(CLI::App& command) {
  command.description("ищет в файле списка непохожие песни: печатает их файлы или копирует их в папку");
  // CLI11 writes the parsed values into this object after this function has returned. The copy of
  // the shared pointer in the returned action keeps it alive until then and through the run.
  auto arguments = std::make_shared<DuplicatesArguments>();
  inputFile(command.add_option("LIST.mlv", arguments->list, "файл списка («-» — стандартный ввод)"))->required();
  // The delimiter splits "name,title" into two values, each checked against the names; the values
  // given replace the default columns. The type name lists the words with commas, a form that
  // valueWords() can split.
  command
      .add_option("--columns", arguments->columns,
                  "сравниваемые столбцы через запятую, из name, title, words, composer, maker, size (по "
                  "умолчанию все, кроме maker); вместо не выбранного столбца сравниваются случайные числа")
      ->delimiter(',')
      ->check(oneOf(kColumnNames))
      ->type_name("name,title,words,composer,maker,size");
  command
      .add_option("--level", arguments->level,
                  "уровень значимости, от 0 до 100: 0 оставляет все файлы, 100 — только те, что не похожи ни на "
                  "один другой (по умолчанию 50)")
      ->check(integerIn(0, 100))
      ->type_name("0..100");
  command.add_flag("--case", arguments->matchCase, "различать заглавные и строчные буквы");
  command.add_flag("--keep-quotes", arguments->keepQuotes, "учитывать двойные кавычки");
  // The upper limit is the largest value of the 32-bit seed.
  command
      .add_option("--seed", arguments->seed,
                  "начальное число случайных чисел для не выбранных столбцов, от 0 до 4294967295 (по умолчанию "
                  "каждый раз новое)")
      ->check(integerIn(0, 4294967295LL))
      ->type_name("N");
  command.add_flag("--scores", arguments->scores, "печатать вместо файлов оценки, по одной на строку списка");
  command
      .add_option("--copy-to", arguments->copyTo,
                  "скопировать непохожие файлы в папку DIR (создаётся, один уровень, если её нет; ни один "
                  "файл не заменяется)")
      ->type_name("DIR");
  return [arguments](const CommandStreams& streams) { return runDuplicates(*arguments, streams); };
}

}  // namespace melvorin::cli
