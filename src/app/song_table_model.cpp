#include "app/song_table_model.h"

#include "platform/cp1251.h"
#include "platform/qt_text.h"

namespace melvorin {

SongTableModel::SongTableModel(SongTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

int SongTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rowCount(); }

int SongTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount - 1; }

QString SongTableModel::cellText(int tableColumn, int tableRow) const {
  // The window may paint while a command changes the table, before the model is reset.
  if (tableRow < 0 || tableRow > table_.rowCount()) return {};
  return fromCp1251(table_.cell(tableColumn, tableRow));
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return cellText(tableColumn(index.column()), tableRow(index.row()));
}

bool SongTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  table_.setCell(tableColumn(index.column()), tableRow(index.row()), toCp1251(value.toString()));
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return cellText(tableColumn(section), 0);
  return cellText(kNumberColumn, tableRow(section));
}

Qt::ItemFlags SongTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void SongTableModel::insertRowBefore(int tableRow) {
  beginInsertRows({}, tableRow - 1, tableRow - 1);
  table_.insertRowBefore(tableRow);
  endInsertRows();
}

void SongTableModel::numbersChanged(int firstTableRow, int lastTableRow) {
  if (firstTableRow > lastTableRow) return;
  emit headerDataChanged(Qt::Vertical, firstTableRow - 1, lastTableRow - 1);
}

void SongTableModel::allChanged() {
  if (rowCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    numbersChanged(1, rowCount());
  }
  headersChanged();
}

void SongTableModel::headersChanged() { emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 2); }

}  // namespace melvorin
