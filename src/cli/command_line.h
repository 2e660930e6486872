#pragma once

#include <CLI/CLI.hpp>
#include <utility>
#include <vector>

#include "cli/commands.h"

namespace melvorin::cli {

// melvorin-cli's parser with every command of the table on it: what runs and what the manual shows.
struct CommandLine {
  CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App app;
  // Each command's part of the parser and the action that runs once it has parsed.
  std::vector<std::pair<CLI::App*, CommandAction>> commands;
};

}  // namespace melvorin::cli
