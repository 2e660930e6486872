#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "model/column_widths.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"
#include "store/program_settings.h"

namespace melvorin {

enum class SettingsLoadOutcome {
  AlreadyLoaded,   // not the first call in this run: nothing done
  Loaded,          // the whole file was applied
  NoFile,          // first start: the defaults stay, no message
  WrongSignature,  // message shown, nothing applied
  ReadError,       // message shown, the fields before the failure stay applied; the caller ends its step
};

// Reads prop.dat once per run and writes it when the program or the start wizard closes; keeps the
// run-time clock.
class SettingsStore {
 public:
  SettingsStore(std::string path, const Clock& clock, MessageSink& messages, FileSystem& files);

  SettingsLoadOutcome load(ProgramSettings& settings);

  // Sets lastShutdownTime to now and adds the time since the load (or the last save) to runTimeTotal,
  // in `settings` too. `gridWidths` are the grid's current widths while the main window is visible;
  // they are written instead of the stored ones when columnWidthMode is 1. Writes atomically: on
  // failure the message is shown, the old file stays whole, and false is returned.
  bool save(ProgramSettings& settings, const std::optional<ColumnWidthArray>& gridWidths = std::nullopt);

  // $XDG_CONFIG_HOME/melvorin/prop.dat, else $HOME/.config/melvorin/prop.dat.
  static std::string defaultSettingsPath();

 private:
  std::string path_;
  const Clock& clock_;
  MessageSink& messages_;
  FileSystem& files_;
  bool loaded_ = false;
  std::time_t runStartTime_;
};

}  // namespace melvorin
