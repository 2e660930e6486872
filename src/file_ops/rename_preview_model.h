#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "file_ops/rename_plan.h"

namespace melvorin {

// The preview's rows over a plan: old name, new name, outcome, in the preview's order. Texts are made only
// for the rows on screen, so that a batch of any size shows at once.
class RenamePreviewModel : public QAbstractTableModel {
 public:
  explicit RenamePreviewModel(const SongTable& table, QObject* parent = nullptr)
      : QAbstractTableModel(parent), table_(table) {}

  // Shows `plan`, which must outlive the model's use of it.
  void showPlan(const RenamePlan* plan);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const SongTable& table_;
  const RenamePlan* plan_ = nullptr;
  std::vector<int> order_;
};

// The outcome as the preview names it.
QString renameOutcomeText(RenameOutcome outcome);

}  // namespace melvorin
