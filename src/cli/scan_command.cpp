#include <charconv>
#include <ostream>

#include "app/song_table/song_table.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/scan_messages.h"
#include "scan/walker.h"
#include "store/list_file.h"

namespace melvorin::cli {

namespace {

struct ScanArguments {
  std::string folder;
  std::string output;
  bool manyFiles = false;
  int jobs = kDefaultReaders;
};

// Readers beyond this gain nothing on any disk measured and only cost threads.
constexpr int kMaxJobs = 256;

int parseJobs(const std::string& text) {
  int jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs)
    throw UsageError("scan: --jobs takes a number from 1 to " + std::to_string(kMaxJobs) + ", not '" + text + "'");
  return jobs;
}

ScanArguments parseScanArguments(const std::vector<std::string>& arguments) {
  ScanArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-o" || argument == "--output") {
      if (++i == arguments.size()) throw UsageError("scan: " + argument + " needs a file name");
      parsed.output = arguments[i];
    } else if (argument == "--jobs") {
      if (++i == arguments.size()) throw UsageError("scan: --jobs needs a number");
      parsed.jobs = parseJobs(arguments[i]);
    } else if (argument == "--many-files") {
      parsed.manyFiles = true;
    } else if (argument.starts_with("-") && argument != "-") {
      throw UsageError("scan: unknown option '" + argument + "'");
    } else if (parsed.folder.empty()) {
      parsed.folder = argument;
    } else {
      throw UsageError("scan: more than one folder given");
    }
  }
  if (parsed.folder.empty()) throw UsageError("scan: no folder given");
  if (parsed.output.empty()) throw UsageError("scan: no list file given (-o LIST.mlv)");
  return parsed;
}

}  // namespace

int scanCommand(const std::vector<std::string>& arguments, std::ostream& /*out*/, std::ostream& err) {
  const ScanArguments parsed = parseScanArguments(arguments);
  if (!systemFileSystem().isFolder(parsed.folder)) {
    err << "melvorin-cli: scan: '" << parsed.folder << "' is not a folder\n";
    return kExitFailure;
  }

  const NumericDateTimeTexts dateTimeTexts;
  // Rows carry absolute folders, so that the list stays useful wherever it is opened.
  WalkResult result = walk(absolutePath(parsed.folder), WalkLimits::forManyFilesOption(parsed.manyFiles), dateTimeTexts,
                           {}, systemFileSystem(), parsed.jobs);
  if (result.tooManyFolders) err << terminalText(tooManyFoldersMessage()) << "\n";
  if (result.readFailed)
    err << terminalText(scanReadFailureLabel()) << " " << result.failedPath << ": " << result.failureText << "\n";

  SongTable table;
  table.fill(std::move(result.rows), FillMarks::None);
  if (const auto writeError = writeListFile(parsed.output, table)) {
    err << "melvorin-cli: " << terminalText(*writeError) << "\n";
    return kExitFailure;
  }
  err << terminalText(processedFilesStatus(table.rowCount())) << "\n";
  return result.readFailed ? kExitFailure : kExitOk;
}

}  // namespace melvorin::cli
