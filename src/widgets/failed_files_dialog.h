#pragma once

#include <QDialog>
#include <string_view>

#include "platform/failed_files.h"

class QListWidget;

namespace melvorin {

// The files a batch could not handle, after it ends: the heading over one scrollable list with a line
// per file and its reason, and "OK". Controls: Label1, FailedFilesList, Button1.
class FailedFilesDialog : public QDialog {
  Q_OBJECT

 public:
  FailedFilesDialog(std::string_view headingCp1251, const FailedFiles& files, QWidget* parent = nullptr);
};

}  // namespace melvorin
