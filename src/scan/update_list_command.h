#pragma once

#include "scan/new_scan_command.h"

namespace melvorin {

// The list update up to the refresh: asks for a folder at the one the rows share and brings the table's
// rows of it up to date with the disk (no save question: every edit stays). The status line's report
// goes into the state. A cancelled choice changes nothing.
void runListUpdate(const WalkCommandContext& context);

}  // namespace melvorin
