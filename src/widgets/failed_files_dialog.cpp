/*
 * Lists the files a batch could not handle, one line per file with its reason, and closes with OK.
 * Everything is built in the constructor from the list passed in, so later changes to that list do
 * not appear.
 */
#include "widgets/failed_files_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"

namespace melvorin {

FailedFilesDialog::FailedFilesDialog(std::string_view headingCp1251, const FailedFiles& files, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FailedFilesDialog"));
  setWindowTitle(QApplication::applicationName());
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(fromCp1251(headingCp1251), this);
  heading->setObjectName(QStringLiteral("Label1"));
  heading->setWordWrap(true);
  layout->addWidget(heading);
  auto* list = new QListWidget(this);
  list->setObjectName(QStringLiteral("FailedFilesList"));
  // The list measures one row and reuses its size, which keeps thousands of failures quick to lay
  // out.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A line too long for the list keeps its start (the file) and its end (the reason); its tip shows it all.
  list->setTextElideMode(Qt::ElideMiddle);
  for (const FailedFile& file : files) {
    // The path is taken as UTF-8 and the reason as Windows-1251, so each needs its own conversion.
    const QString line = QString::fromStdString(file.path) + QStringLiteral(": ") + fromCp1251(file.reason);
    // Passing the list as parent appends the item and gives the list ownership.
    auto* item = new QListWidgetItem(line, list);
    item->setToolTip(line);
  }
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = addButton(*buttons, "Button1", "OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addLayout(buttons);
  resize(760, 400);
}

}  // namespace melvorin
