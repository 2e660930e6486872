#pragma once

#include <cstdint>
#include <string>

namespace melvorin {

// What the main window keeps about its table besides the cells: flags and counters that decide the
// status line, the close question and the list commands.
struct TableState {
  // The table may hold changes not yet saved to a list file.
  bool modified = true;
  // Finished runs of the new-scan command, cancelled ones included; counts modulo 256.
  std::uint8_t scanCounter = 0;
  // The next refresh leaves the rows as they are (asked for by the complex rename).
  bool keepRowsRequest = false;
  // A rename pass changed names: the status line reports the count instead of the row count.
  bool renameReport = false;
  int renamedCount = 0;
  // The last list update's report for the status line (Windows-1251); empty while none is due. A rename
  // report comes before it; a new scan, an open or an import ends it.
  std::string updateReport;
  // The grid is shown; the refresh decides it.
  bool tableShown = false;
  // Opened from a list file, with no new scan, import or sort since (the complex rename and the header
  // rewrite read it).
  bool openedFromListFile = false;
  // The list file last saved in this run (native path); empty while none is known.
  std::string knownListPath;
};

}  // namespace melvorin
