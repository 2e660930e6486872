#pragma once

#include <iosfwd>
#include <optional>

#include "scan/walker.h"

namespace melvorin::cli {

// How the shell tells of a walk that stopped before its end, for scan and update alike: one line on
// `err` for a file it could not read (with its path and the system's reason) or too many folders;
// nothing for the silent dot-dot stop.
void printWalkStop(const std::optional<WalkStop>& stop, std::ostream& err);

}  // namespace melvorin::cli
