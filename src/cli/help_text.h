#pragma once

#include <string>

namespace CLI {
class App;
}

namespace melvorin::cli {

struct CommandLine;

// The tool's help: how it is called, its commands, its options and exit statuses.
std::string toolHelp(const CommandLine& commandLine);
// One command's help: its synopsis, what it does, its arguments and options, its longer text.
std::string commandHelp(const CLI::App& command);

}  // namespace melvorin::cli
