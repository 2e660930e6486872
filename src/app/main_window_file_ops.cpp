// The main window's file operations: renames, copies and the header rewrite, each in its own window, the
// preview before every rename batch and the undo of the last one.
#include <QAction>
#include <QLabel>

#include "app/main_window.h"
#include "file_ops/complex_rename_dialog.h"
#include "file_ops/copy_dialog.h"
#include "file_ops/file_op_services.h"
#include "file_ops/header_rewrite_dialog.h"
#include "file_ops/rename_chooser_dialog.h"
#include "file_ops/rename_pass.h"
#include "file_ops/rename_preview_dialog.h"
#include "file_ops/smart_rename_dialog.h"
#include "file_ops/undo_rename.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"

namespace melvorin {

// Builds the rename, copy and header windows over one shared set of services and connects their
// menu items. Needs the actions from createCommands. The services must exist before the windows
// that receive them, and the chooser is built last.
void TForm4::createFileOpWindows() {
  renamePreview_ = new RenamePreviewDialog(table_, this);
  // The braces fill the fields by position, so this order must match the declaration of
  // FileOpServices.
  fileOpServices_ = std::make_unique<FileOpServices>(FileOpServices{
      table_, state_, settings_, files_, dialogs_, clock_, [this] { bringToFront(*this); },
      [this](const std::string& text) { showInformation(text); },
      [this](const std::string& folder) { scanFolder(folder); },
      [this](const std::function<void()>& command) { runCommand(command); },
      [this](const BatchWork& work) { runBatch(work); }, &renameJournal_,
      [this](RenamePlan plan, std::function<void(const RenamePlan&)> run) {
        // The preview holds on to run and calls it with the plan the user confirmed. That happens
        // later, outside the command that made the plan, so the work gets a runCommand of its own.
        renamePreview_->showPlan(std::move(plan), [this, run = std::move(run)](const RenamePlan& confirmed) {
          runCommand([&] { run(confirmed); });
        });
      }});
  const FileOpServices& services = *fileOpServices_;
  complexRename_ = new TForm6(services, this);
  smartRename_ = new TForm14(services, this);
  copyFiles_ = new TForm15(services, this);
  headerRewrite_ = new TForm7(services, this);
  renameChooser_ =
      new TForm18([this] { actions_.renameFromNames->trigger(); }, [this] { actions_.complexRename->trigger(); },
                  [this] { actions_.smartRename->trigger(); }, this);

  connectCommand(actions_.renameFromNames, &TForm4::renameFromNames);
  connectCommand(actions_.undoRename, &TForm4::undoRename);
  const auto show = [this](QAction* action, QWidget* window) {
    // Opening a window does not go through runCommand; the windows receive runCommand and runBatch
    // as services for their actual work.
    connect(action, &QAction::triggered, this, [window] { bringToFront(*window); });
  };
  show(actions_.complexRename, complexRename_);
  show(actions_.smartRename, smartRename_);
  show(actions_.copyFiles, copyFiles_);
  show(actions_.headerRewrite, headerRewrite_);
  show(actions_.renameButton, renameChooser_);
}

void TForm4::renameFromNames() {
  const FileOpServices& services = *fileOpServices_;
  // The lambda runs only after confirmation, so it asks for a new renameContext instead of keeping
  // the one used for planning.
  services.confirmRenames(planRenamePassInBatch(services.renameContext()), [this](const RenamePlan& plan) {
    showInformation(renamedFilesLabel(runRenamePlan(fileOpServices_->renameContext(), plan)));
  });
}

void TForm4::undoRename() {
  // The batch fills this by reference, and the lines below read it as soon as runBatch returns.
  UndoneBatch undone;
  runBatch([&](const WorkProgress& progress) {
    undone = undoLastRenameBatch(renameJournal_, fileOpServices_->files, progress);
  });
  takeUndoneRenames(table_, state_, fileOpServices_->files, undone.renamedBack);
  reportUndo(dialogs_, undone);
  // With no batch to undo, reportUndo is the only message. The count covers files really renamed
  // back.
  if (undone.found) showInformation(undoneRenamesLabel(static_cast<int>(undone.renamedBack.size())));
}

void TForm4::showInformation(const std::string& cp1251Text) {
  informationLabel_->setText(fromCp1251(cp1251Text));
  placeInformationLabel();
}

}  // namespace melvorin
