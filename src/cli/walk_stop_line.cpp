/*
 * Turns the reason a walk stopped into at most one line of text on the given stream.
 */
#include "cli/walk_stop_line.h"

#include <ostream>

#include "cli/commands.h"
#include "platform/failure.h"
#include "scan/scan_messages.h"

namespace melvorin::cli {

void printWalkStop(const std::optional<WalkStop>& stop, std::ostream& err) {
  // Callers may pass the result of a walk unchecked: without a stop, nothing is printed.
  if (!stop) return;
  switch (stop->reason) {
    case WalkStop::Reason::ReadFailed:
      err << terminalText(scanReadFailureLabel()) << " " << terminalPath(stop->failedPath) << ": "
          << terminalText(systemErrorText(stop->error)) << "\n";
      break;
    case WalkStop::Reason::TooManyFolders:
      err << terminalText(tooManyFoldersMessage()) << "\n";
      break;
    case WalkStop::Reason::DotDotLimit:
      break;
  }
}

}  // namespace melvorin::cli
