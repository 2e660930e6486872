#include "app/qt_user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/cp1251.h"
#include "widgets/failed_files_dialog.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

std::optional<std::string> runFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

void QtUserDialogs::message(std::string_view text) {
  QString shown = fromCp1251(text);
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), shown, QMessageBox::Ok, parent_);
  box.exec();
}

void QtUserDialogs::failedFiles(std::string_view heading, const FailedFiles& files) {
  FailedFilesDialog dialog(heading, files, parent_);
  dialog.exec();
}

std::optional<std::string> QtUserDialogs::chooseFolder(const std::string& startFolder, bool canCreate) {
  QFileDialog dialog(parent_, QString(), QString::fromStdString(startFolder));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly |
                    (canCreate ? QFileDialog::Options() : QFileDialog::ReadOnly));
  dialog.setFileMode(QFileDialog::Directory);
  return runFileDialog(dialog);
}

std::optional<std::string> QtUserDialogs::chooseFileToOpen(const std::string& filter) {
  QFileDialog dialog(parent_, QString(), QString(), QString::fromStdString(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return runFileDialog(dialog);
}

std::optional<std::string> QtUserDialogs::chooseFileToSave(const std::string& filter,
                                                           const std::string& defaultSuffix) {
  QFileDialog dialog(parent_, QString(), QString(), QString::fromStdString(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromStdString(defaultSuffix));
  return runFileDialog(dialog);
}

}  // namespace melvorin
