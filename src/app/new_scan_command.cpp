/*
 * Runs a new scan: it writes pending edits back, obtains a folder, walks it and replaces the
 * table's rows with what was found. An unsaved table stops the run before anything is changed
 * beyond that write-back, and the caller has to ask the user. A cancelled or invalid folder leaves
 * the rows in place but still goes through the closing steps.
 */
#include "app/new_scan_command.h"

#include <optional>
#include <utility>

#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "scan/scan_messages.h"
#include "scan/walker.h"

namespace melvorin {

namespace {

void walkInto(const NewScanContext& context, const std::string& folder) {
  WalkResult result;
  ScanProgressView& view = context.view;
  view.runWalk([&] {
    result = walk(folder, WalkLimits::forManyFilesOption(context.settings.manyFilesScan), context.dateTimeTexts,
                  [&view] { view.stepProgress(); });
  });
  // Rows found before a read error or the folder limit are kept; the messages follow once they are
  // in the table.
  context.table.fill(std::move(result.rows), FillMarks::None);
  if (result.readFailed) context.view.showReadError();
  if (result.tooManyFolders) context.dialogs.message(tooManyFoldersMessage());
}

}  // namespace

NewScanOutcome runNewScan(const NewScanContext& context) {
  SongTable& table = context.table;
  TableState& state = context.state;
  table.writeBack();
  if (state.modified && state.scanCounter > 0 && state.tableShown) return NewScanOutcome::AskToSaveFirst;

  state.modified = true;
  state.renameReport = false;
  state.updateReport.clear();
  context.view.prepareProgress();
  // A folder given by the caller skips the dialog.
  const auto chosen = context.folder
                          ? context.folder
                          : context.dialogs.chooseFolder(cp1251ToUtf8(context.settings.lastScanFolder), false);
  if (chosen && systemFileSystem().isFolder(*chosen)) {
    context.settings.lastScanFolder = fileNameToCp1251(*chosen);
    table.forgetStoredRows();
    context.view.showProgress();
    state.knownListPath.clear();
    walkInto(context, *chosen);
  }
  context.view.finishProgress();
  table.setAllMarks(false);
  // A cancelled run counts as a scan here too, as it does for the counter.
  state.openedFromListFile = false;
  ++state.scanCounter;
  return NewScanOutcome::Finished;
}

}  // namespace melvorin
