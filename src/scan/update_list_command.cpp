#include "scan/update_list_command.h"

#include "platform/cp1251.h"
#include "scan/catalogue_update.h"

namespace melvorin {

void runListUpdate(const WalkCommandContext& context) {
  context.table.writeBack();
  const auto chosen =
      context.dialogs.chooseFolder(updateFolderOffer(context.table, context.settings.lastScanFolder), false);
  if (!chosen || !context.files.isFolder(*chosen)) return;
  context.settings.lastScanFolder = fileNameToCp1251(*chosen);

  ScanProgressView& view = context.view;
  view.prepareProgress();
  view.showProgress();
  CatalogueUpdater updater(
      context.table, *chosen,
      {WalkLimits::forManyFilesOption(context.settings.manyFilesScan), context.settings.updateKeepMissing});
  view.runWalk([&] {
    updater.walk(
        context.dateTimeTexts, [&view] { view.stepProgress(); }, context.files);
  });
  // The table changes here, on the window's thread.
  const CatalogueUpdate update = updater.apply(context.files);
  view.finishProgress();
  showWalkStop(context, update.stop);
  if (!update.applied()) return;
  // The list keeps being the list it was: its file name and its list-file state stay.
  context.state.modified = true;
  context.state.renameReport = false;
  context.state.updateReport = updateReport(update.counts);
}

}  // namespace melvorin
