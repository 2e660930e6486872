#include "scan/new_scan_command.h"

#include <optional>
#include <utility>

#include "platform/cp1251.h"
#include "scan/scan_messages.h"

namespace melvorin {

namespace {

void walkInto(const NewScanContext& context, const std::string& folder) {
  WalkResult result;
  ScanProgressView& view = context.view;
  view.runWalk([&] {
    result = walk(
        folder, WalkLimits::forManyFilesOption(context.settings.manyFilesScan), context.dateTimeTexts,
        [&view] { view.stepProgress(); }, context.files, kDefaultReaders, {}, {}, context.widthMeasure);
  });
  // Rows made for a table come numbered; none come when the walk had no folder to begin at.
  const FillMarks marks = result.facts.measured ? FillMarks::NumberedInOrder : FillMarks::None;
  context.table.fill(std::move(result.rows), marks, std::move(result.facts));
  showWalkStop(context, result.stop);
}

}  // namespace

void showWalkStop(const WalkCommandContext& context, const std::optional<WalkStop>& stop) {
  if (!stop) return;
  switch (stop->reason) {
    case WalkStop::Reason::ReadFailed:
      context.view.showReadError();
      break;
    case WalkStop::Reason::TooManyFolders:
      context.dialogs.message(tooManyFoldersMessage());
      break;
    case WalkStop::Reason::DotDotLimit:
      break;
  }
}

NewScanOutcome runNewScan(const NewScanContext& context) {
  SongTable& table = context.table;
  TableState& state = context.state;
  table.writeBack();
  if (state.modified && state.scanCounter > 0 && state.tableShown) return NewScanOutcome::AskToSaveFirst;

  state.modified = true;
  state.renameReport = false;
  state.updateReport.clear();
  context.view.prepareProgress();
  const auto chosen = context.folder
                          ? context.folder
                          : context.dialogs.chooseFolder(cp1251ToUtf8(context.settings.lastScanFolder), false);
  const bool walked = chosen && context.files.isFolder(*chosen);
  if (walked) {
    context.settings.lastScanFolder = fileNameToCp1251(*chosen);
    table.forgetStoredRows();
    context.view.showProgress();
    state.knownListPath.clear();
    walkInto(context, *chosen);
  }
  context.view.finishProgress();
  // The walk's rows come unmarked; going over them all again would cost a pass over a big table.
  if (!walked) table.setAllMarks(false);
  // A cancelled run counts as a scan here too, as it does for the counter.
  state.openedFromListFile = false;
  ++state.scanCounter;
  return NewScanOutcome::Finished;
}

}  // namespace melvorin
