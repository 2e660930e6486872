/*
 * Feeds the preview grid from a plan that it does not own. showPlan works out the display order
 * once, and data maps a grid row through that order to an entry of the plan. The old names are not
 * in the plan but are read from the table by row number, so the table has to stay as it was
 * planned while the preview is up.
 */
#include "file_ops/rename_preview_model.h"

#include <QBrush>
#include <QColor>

#include "widgets/qt_text.h"

namespace melvorin {

namespace {

enum PreviewColumn { kOldName, kNewName, kOutcome, kPreviewColumnCount };

bool isConflict(RenameOutcome outcome) {
  return outcome == RenameOutcome::NameTaken || outcome == RenameOutcome::NameNotAllowed;
}

}  // namespace

QString renameOutcomeText(RenameOutcome outcome) {
  switch (outcome) {
    case RenameOutcome::NameTaken:
      return QString::fromUtf8("имя занято");
    case RenameOutcome::NameNotAllowed:
      return QString::fromUtf8("имя недопустимо");
    case RenameOutcome::Renamed:
      return QString::fromUtf8("будет переименован");
    case RenameOutcome::Unchanged:
      return QString::fromUtf8("имя не меняется");
  }
  return {};
}

void RenamePreviewModel::showPlan(const RenamePlan* plan) {
  beginResetModel();
  plan_ = plan;
  // Each element is an index into plan->renames: with order_ = {2, 0, 1}, grid row 0 shows
  // renames[2]. Without a plan the order is empty and the grid has no rows.
  order_ = plan ? previewOrder(*plan) : std::vector<int>();
  endResetModel();
}

int RenamePreviewModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int RenamePreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kPreviewColumnCount;
}

QVariant RenamePreviewModel::data(const QModelIndex& index, int role) const {
  if (!plan_ || !index.isValid()) return {};
  const PlannedRename& planned =
      plan_->renames[static_cast<std::size_t>(order_[static_cast<std::size_t>(index.row())])];
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kOldName:
        return fromCp1251(table_.diskName(planned.row));
      case kNewName:
        return fromCp1251(planned.newName);
      case kOutcome:
        return renameOutcomeText(planned.outcome);
      default:
        return {};
    }
  }
  // The reason is filled for conflicts, so other rows give no tooltip.
  if (role == Qt::ToolTipRole && !planned.reason.empty()) return fromCp1251(planned.reason);
  if (role == Qt::ForegroundRole && index.column() == kOutcome && isConflict(planned.outcome))
    return QBrush(QColor(0x80, 0, 0));
  return {};
}

QVariant RenamePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // These numbers count places in the preview from 1; they are not the table's row numbers.
  if (orientation == Qt::Vertical) return section + 1;
  switch (section) {
    case kOldName:
      return QString::fromUtf8("Имя файла сейчас");
    case kNewName:
      return QString::fromUtf8("Новое имя");
    case kOutcome:
      return QString::fromUtf8("Итог");
    default:
      return {};
  }
}

}  // namespace melvorin
