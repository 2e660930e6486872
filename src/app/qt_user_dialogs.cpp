/*
 * Shows the program's messages and file choosers as modal dialogs and returns the choice, or
 * nothing when the user cancels. Each call fixes its owner window before the dialog is built, runs
 * the dialog over it and then activates that same window again. The owner comes from the current
 * modal or active window, or else from the last active one, which a watch on focus changes keeps
 * up to date.
 */
#include "app/qt_user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include "platform/cp1251.h"
#include "widgets/failed_files_dialog.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

// Runs a dialog of `owner` and gives the activation back to `owner`, whatever the window manager
// chose: its activation handler then sees a return, not a switch from another window.
int runOwnedDialog(QDialog& dialog, QWidget* owner) {
  // The dialog runs its own event loop, in which the owner may be deleted; the pointer then turns
  // null and the activation is skipped.
  const QPointer<QWidget> guard(owner);
  const int result = dialog.exec();
  dialog.hide();
  if (guard && guard->isVisible()) guard->activateWindow();
  return result;
}

std::optional<std::string> runFileDialog(QFileDialog& dialog, QWidget* owner) {
  // Accepting without a selected file counts as a cancel, which also keeps constFirst() off an
  // empty list.
  if (runOwnedDialog(dialog, owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

QtUserDialogs::QtUserDialogs() {
  // `watch_` is the context object: its destruction ends the connection, so the lambda cannot run
  // on a destroyed `this`.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watch_, [this] { rememberActiveWindow(); });
}

void QtUserDialogs::rememberActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  // Modal windows are not remembered, since they close and would leave no owner for the next
  // dialog. With no active window the earlier one is kept.
  if (active == nullptr || active->isModal()) return;
  const Qt::WindowType type = active->windowType();
  // Popups, tool windows and splash screens have other window types and do not become owners.
  if (type == Qt::Window || type == Qt::Dialog) lastActive_ = active;
}

QWidget* QtUserDialogs::owner() const {
  // An open modal dialog comes first, so that a message raised from inside it is stacked over it
  // and not over the window it blocks.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (lastActive_ && lastActive_->isVisible()) return lastActive_;
  return parent_;
}

void QtUserDialogs::message(std::string_view text) {
  QString shown = fromCp1251(text);
  // The program's texts break lines with "\n\r"; the box needs a plain "\n".
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  QWidget* window = owner();
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), shown, QMessageBox::Ok, window);
  runOwnedDialog(box, window);
}

void QtUserDialogs::failedFiles(std::string_view heading, const FailedFiles& files) {
  QWidget* window = owner();
  FailedFilesDialog dialog(heading, files, window);
  runOwnedDialog(dialog, window);
}

std::optional<std::string> QtUserDialogs::chooseFolder(const std::string& startFolder, bool canCreate) {
  QWidget* window = owner();
  QFileDialog dialog(window, QString(), QString::fromStdString(startFolder));
  // ReadOnly takes away the creation of new folders when `canCreate` is false.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly |
                    (canCreate ? QFileDialog::Options() : QFileDialog::ReadOnly));
  dialog.setFileMode(QFileDialog::Directory);
  return runFileDialog(dialog, window);
}

std::optional<std::string> QtUserDialogs::chooseFileToOpen(const std::string& filter) {
  QWidget* window = owner();
  QFileDialog dialog(window, QString(), QString(), QString::fromStdString(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return runFileDialog(dialog, window);
}

std::optional<std::string> QtUserDialogs::chooseFileToSave(const std::string& filter,
                                                           const std::string& defaultSuffix) {
  QWidget* window = owner();
  QFileDialog dialog(window, QString(), QString(), QString::fromStdString(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromStdString(defaultSuffix));
  return runFileDialog(dialog, window);
}

}  // namespace melvorin
