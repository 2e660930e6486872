#pragma once

#include <QDialog>
#include <functional>

#include "file_ops/rename_plan.h"

class QLabel;
class QTableView;

namespace melvorin {

class RenamePreviewModel;

// "Предварительный просмотр переименования": every file of a rename batch before it runs, its old and new
// names and what will come of it, the conflicts first, the counts above. "Переименовать" runs exactly
// this batch; "Отмена" and the close box change nothing. While it is open no other window takes input,
// so the table cannot change under the plan.
// Controls: Label1 (the counts), StringGrid1 (the files), Button1 ("Переименовать"), Button2 ("Отмена").
class RenamePreviewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RenamePreviewDialog(const SongTable& table, QWidget* parent = nullptr);
  ~RenamePreviewDialog() override;

  void showPlan(RenamePlan plan, std::function<void(const RenamePlan&)> run);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void confirm();
  void cancel();

  RenamePreviewModel* model_;
  QLabel* counts_;
  QTableView* grid_;
  RenamePlan plan_;
  std::function<void(const RenamePlan&)> run_;
};

}  // namespace melvorin
