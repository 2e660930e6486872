/*
 * Opens the real failed-files dialog with 200 entries and reads its heading, rows and scroll range
 * from a timer callback while the dialog is modal. The checks on those copies run after it has
 * closed.
 */
#include "app/qt_user_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include "platform/cp1251.h"
#include "widgets/failed_files_dialog.h"

namespace melvorin {
namespace {

TEST(QtUserDialogs, FailedFilesComeInOneScrollableListWithTheirReasons) {
  FailedFiles failed;
  for (int k = 0; k < 200; ++k)
    failed.push_back({"/music/Песня " + std::to_string(k) + ".kar", utf8ToCp1251("Файл существует")});
  QStringList rows;
  QString heading;
  bool scrolls = false;
  // Must be queued before failedFiles, which blocks in the dialog's own event loop; that loop
  // fires the timer, and accept lets the call return.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<FailedFilesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the list comes as a dialog of its own";
    heading = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("FailedFilesList"));
    for (int row = 0; row < list->count(); ++row) rows.append(list->item(row)->text());
    scrolls = list->verticalScrollBar()->maximum() > 0;
    dialog->accept();
  });
  QtUserDialogs dialogs;
  dialogs.failedFiles(utf8ToCp1251("Не удалось скопировать 200 файла(ов):"), failed);

  EXPECT_EQ(heading, QString::fromUtf8("Не удалось скопировать 200 файла(ов):"));
  // Stops the test on a wrong count, as rows[7] below needs the row to exist.
  ASSERT_EQ(rows.size(), 200);
  EXPECT_EQ(rows[7], QString::fromUtf8("/music/Песня 7.kar: Файл существует"));
  EXPECT_TRUE(scrolls);
}

}  // namespace
}  // namespace melvorin
