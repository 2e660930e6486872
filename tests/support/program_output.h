#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace melvorin::test {

// What a program run with its arguments (no shell; looked up on PATH unless it names a path) wrote on
// standard output; `started` is false when it could not be run.
struct ProgramOutput {
  bool started = false;
  int status = -1;
  std::string out;
};

inline ProgramOutput runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  ProgramOutput result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, got);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.started = true;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(pipeFds[0]);
  return result;
}

// What a program given with its arguments wrote on standard output; nothing when it cannot be started or
// ends with a failure.
inline std::optional<std::string> programOutput(const std::vector<std::string>& arguments) {
  const ProgramOutput run = runProgram(arguments.front(), {arguments.begin() + 1, arguments.end()});
  if (!run.started || run.status != 0) return std::nullopt;
  return run.out;
}

}  // namespace melvorin::test
