#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "platform/user_dialogs.h"
#include "scan/walker.h"
#include "store/program_settings.h"

namespace melvorin {

// The window side of a scan: the progress bar that stands in for the status bar, and the error label.
class ScanProgressView {
 public:
  virtual ~ScanProgressView() = default;
  virtual void prepareProgress() = 0;  // bar at 0 where the status bar is; the status bar hidden
  virtual void showProgress() = 0;     // shown by the run that follows it
  virtual void stepProgress() = 0;     // called from the walk's thread
  // Runs the walk (which takes long) so that the window stays painted and its bar moves meanwhile, and
  // no command can change the table before it ends.
  virtual void runWalk(const std::function<void()>& walk) = 0;
  virtual void finishProgress() = 0;  // bar at its end, status bar back, bar hidden
  virtual void showReadError() = 0;
};

// What the commands that walk a folder into the table (the new scan, the list update) work on.
struct WalkCommandContext {
  SongTable& table;
  TableState& state;
  ProgramSettings& settings;
  UserDialogs& dialogs;
  const DateTimeTexts& dateTimeTexts;
  FileSystem& files;
  ScanProgressView& view;
};

// How the window tells of a walk that stopped before its end: the error label for a file it could not
// read, a message for too many folders, nothing for the silent dot-dot stop.
void showWalkStop(const WalkCommandContext& context, const std::optional<WalkStop>& stop);

struct NewScanContext : WalkCommandContext {
  // The folder to scan without asking (the rescan after a copy); none: the folder chooser asks.
  std::optional<std::string> folder = std::nullopt;
  // The measure the window's column widths take: the walk measures the rows with it as it makes them.
  const TextWidthMeasure* widthMeasure = nullptr;
};

enum class NewScanOutcome {
  AskToSaveFirst,  // a shown, modified table: the caller asks the question in before-scan mode
  Finished,        // the run ended (also after a cancelled choice); the caller refreshes the window
};

// The new-scan command up to the refresh: asks for a folder at the last scan folder (unless the context
// names one), walks it and puts the rows found into the table, with all marks cleared.
NewScanOutcome runNewScan(const NewScanContext& context);

}  // namespace melvorin
