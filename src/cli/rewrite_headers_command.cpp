#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "file_ops/header_rewrite.h"
#include "model/song_table.h"
#include "platform/file_system.h"

namespace melvorin::cli {

namespace {

struct RewriteHeadersArguments {
  std::string listPath;
  bool markedOnly = false;
};

// The texts of the list are what the user asks for here, so a table from a list file is written.
int runRewriteHeaders(const RewriteHeadersArguments& arguments, std::ostream& out, std::ostream& err) {
  SongTable table;
  readListTable(arguments.listPath, table);
  const HeaderRewriteResult result = rewriteHeaders(table, systemFileSystem(), arguments.markedOnly, {});
  out << "wrote " << result.rewritten << " \"$\" file(s)\n";
  if (result.failed.empty()) return kExitOk;
  err << failedFilesLines(headerRewriteFailuresHeading(result.failed.size()), result.failed);
  return kExitFailure;
}

}  // namespace

CommandAction rewriteHeadersCommand(CLI::App& command) {
  command.description("write the list's texts into a copy of each file, named with \"$\" in front");
  auto arguments = std::make_shared<RewriteHeadersArguments>();
  command.add_option("LIST.mlv", arguments->listPath, "the list file whose rows name the files")->required();
  command.add_flag("--marked", arguments->markedOnly, "only the marked rows");
  return [arguments](std::ostream& out, std::ostream& err) { return runRewriteHeaders(*arguments, out, err); };
}

}  // namespace melvorin::cli
