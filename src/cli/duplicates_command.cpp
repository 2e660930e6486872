#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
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

struct DuplicatesArguments {
  std::string list;
  std::vector<std::string> columns = {"name", "title", "words", "composer", "size"};
  int level = 50;
  bool matchCase = false;
  bool keepQuotes = false;
  std::optional<unsigned> seed;
  bool scores = false;
  std::string copyTo;
};

class StreamSink final : public MessageSink {
 public:
  explicit StreamSink(std::ostream& err) : err_(err) {}
  void message(std::string_view text) override { err_ << terminalText(text) << "\n"; }
  void failedFiles(std::string_view heading, const FailedFiles& files) override {
    err_ << failedFilesLines(heading, files);
  }

 private:
  std::ostream& err_;
};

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

int runDuplicates(const DuplicatesArguments& arguments, std::ostream& out, std::ostream& err) {
  SongTable table;
  readListTable(arguments.list, table);
  SeededRandomSource random(arguments.seed ? *arguments.seed : std::random_device{}());
  const DuplicateSearchOptions options = searchOptions(arguments);

  if (!arguments.copyTo.empty()) {
    StreamSink sink(err);
    const CopyReport report = runDuplicateSearch({table, random, systemFileSystem(), sink, {}}, options);
    return report.failed.empty() ? kExitOk : kExitFailure;
  }
  const std::vector<std::int64_t> scores = duplicateScores(prepareDuplicateTexts(table, options.texts, random));
  if (arguments.scores) {
    for (const std::int64_t score : scores) out << score << "\n";
  } else {
    // One line per file, whatever its name holds.
    for (const int row : differentRows(scores, options.level))
      out << terminalField(fileNameToCp1251(rowFile(table, row, systemFileSystem()).path)) << "\n";
  }
  return kExitOk;
}

}  // namespace

CommandAction duplicatesCommand(CLI::App& command) {
  command.description("find the different songs of a list file: print their files, or copy them to a folder");
  auto arguments = std::make_shared<DuplicatesArguments>();
  command.add_option("LIST.mlv", arguments->list, "the list file to read")->required();
  command
      .add_option("--columns", arguments->columns,
                  "the columns compared, comma-separated (default: all but maker); an unticked column compares "
                  "random numbers")
      ->delimiter(',')
      ->check(CLI::IsMember(kColumnNames))
      ->type_name("name,title,words,composer,maker,size");
  command
      .add_option("--level", arguments->level,
                  "the significance level: 0 keeps every file, 100 only those "
                  "that match no other (default 50)")
      ->check(CLI::Range(0, 100))
      ->type_name("0..100");
  command.add_flag("--case", arguments->matchCase, "letter case counts");
  command.add_flag("--keep-quotes", arguments->keepQuotes, "double quotes count");
  command.add_option("--seed", arguments->seed, "the seed of the random numbers of the unticked columns");
  command.add_flag("--scores", arguments->scores, "print one score per line, one line per row, instead of the files");
  command
      .add_option("--copy-to", arguments->copyTo,
                  "copy the different files into DIR (made, one level, when missing; no file is replaced)")
      ->type_name("DIR");
  return [arguments](std::ostream& out, std::ostream& err) { return runDuplicates(*arguments, out, err); };
}

}  // namespace melvorin::cli
