#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace melvorin {

// True when no process `pid` runs any more: what it left behind belongs to nobody.
inline bool processIsGone(pid_t pid) { return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace melvorin
