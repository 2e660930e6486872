#pragma once

#include <functional>
#include <string>

#include "file_ops/rename_pass.h"
#include "file_ops/rename_plan.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/user_dialogs.h"
#include "store/program_settings.h"

namespace melvorin {

// What the file-operation windows work on, given by the main window.
struct FileOpServices {
  SongTable& table;
  TableState& state;
  ProgramSettings& settings;
  FileSystem& files;
  UserDialogs& dialogs;
  const Clock& clock;
  // Brings the main window forward; its activation refresh shows the table.
  std::function<void()> showMainWindow;
  // The main window's information label (Windows-1251).
  std::function<void(const std::string&)> showInformation;
  // A new scan of the given folder (native path), without the folder chooser.
  std::function<void(const std::string&)> scanFolder;
  // Runs a window's command the way the main window runs its own: a Failure shows its text and stops
  // the command, and the program goes on.
  std::function<void(const std::function<void()>&)> runCommand;
  // Runs a batch's long part with the main window's progress bar while the windows stay drawn.
  BatchRunner runBatch;
  // Where every rename batch is kept for an undo; none: not kept.
  RenameJournal* journal = nullptr;
  // Shows a batch's plan and calls `run` with it on "Переименовать"; nothing when the user cancels.
  std::function<void(RenamePlan plan, std::function<void(const RenamePlan&)> run)> previewRenames = {};

  RenameContext renameContext() const {
    return RenameContext{table, state, files, dialogs, settings.renameErrorMessages, runBatch, journal};
  }
  // Runs a batch's plan after the preview while the setting asks for one, else at once; a batch without
  // files has nothing to show.
  void confirmRenames(RenamePlan plan, const std::function<void(const RenamePlan&)>& run) const {
    if (settings.renamePreview && previewRenames && !plan.renames.empty()) {
      previewRenames(std::move(plan), run);
    } else {
      run(plan);
    }
  }
};

}  // namespace melvorin
