#include "cli/cli.h"

#include <ostream>

#include "cli/commands.h"

namespace melvorin::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: melvorin-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  scan DIR -o LIST.mlv [--many-files] [--jobs N]\n"
    "                 catalogue the karaoke files under DIR into a list file, reading N files at once\n"
    "  show LIST.mlv  print the rows of a list file as tab-separated UTF-8\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n"
    "\n"
    "Exit status: 0 done, 1 a failure (bad file, unreadable file), 2 bad arguments.\n";

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  try {
    if (arguments.empty()) throw UsageError("no command given");
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "-h" || command == "--help" || command == "help") {
      out << kUsage;
      return kExitOk;
    }
    if (command == "--version") {
      out << "melvorin-cli " MELVORIN_VERSION "\n";
      return kExitOk;
    }
    if (command == "scan") return scanCommand(rest, out, err);
    if (command == "show") return showCommand(rest, out, err);
    throw UsageError("unknown command '" + command + "'");
  } catch (const UsageError& error) {
    err << "melvorin-cli: " << error.what() << " (see melvorin-cli --help)\n";
    return kExitUsage;
  }
}

}  // namespace melvorin::cli
