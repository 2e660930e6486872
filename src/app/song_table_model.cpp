/*
 * Shows the song table to Qt's views and passes edits back. Reads and edits shift the model's
 * indexes by one to reach the table's cells, and the table's notices shift them back before they
 * become model signals. The model observes the table for its whole life, so the table must outlive
 * it.
 */
#include "app/song_table_model.h"

#include <algorithm>

#include "model/shown_text.h"
#include "platform/cp1251.h"
#include "widgets/qt_text.h"

namespace melvorin {

SongTableModel::SongTableModel(SongTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
  table_.setObserver(this);
}

SongTableModel::~SongTableModel() { table_.setObserver(nullptr); }

int SongTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.rowCount(); }

// One less than the table's columns, because the number column is the vertical header.
int SongTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount - 1; }

// Takes table coordinates, not the model's. Row 0 is the header, so with 3 songs the rows 0 to 3
// are valid and others give an empty text.
QString SongTableModel::cellText(int tableColumn, int tableRow) const {
  // The window may paint while a command changes the rows, before the model's reset has ended.
  if (tableRow < 0 || tableRow > table_.rowCount()) return {};
  return fromCp1251(shownCellText(table_.cell(tableColumn, tableRow)));
}

QVariant SongTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return cellText(tableColumn(index.column()), tableRow(index.row()));
}

bool SongTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int column = tableColumn(index.column());
  const int row = tableRow(index.row());
  // The editor holds only the shown beginning of a longer cell: the rest stays behind what was typed.
  std::string text = toCp1251(value.toString());
  const std::string_view old = table_.cell(column, row);
  // Only a cell longer than the shown length has a hidden rest, and it is joined on before setCell
  // replaces the old text.
  if (old.size() > kShownCellLength) text += old.substr(kShownCellLength);
  table_.setCell(column, row, text);
  return true;
}

QVariant SongTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return cellText(tableColumn(section), 0);
  // The row's number and mark come from the table's number column.
  return cellText(kNumberColumn, tableRow(section));
}

Qt::ItemFlags SongTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Opens a reset that rowsReset() has to close; the two notices must come in pairs around a change
// of the rows.
void SongTableModel::rowsAboutToBeReset() { beginResetModel(); }

void SongTableModel::rowsReset() { endResetModel(); }

void SongTableModel::cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  // Table rows 2 to 4 and columns 0 to 3 become model rows 1 to 3 and columns 0 to 2: column 0 is
  // raised to 1 first, since it has no model column.
  emit dataChanged(index(firstRow - 1, std::max(firstColumn, 1) - 1), index(lastRow - 1, lastColumn - 1),
                   {Qt::DisplayRole, Qt::EditRole});
}

void SongTableModel::numbersChanged(int firstRow, int lastRow) {
  emit headerDataChanged(Qt::Vertical, firstRow - 1, lastRow - 1);
}

// The model has kColumnCount - 1 columns counted from 0, so the last section is kColumnCount - 2.
void SongTableModel::headersChanged() { emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 2); }

}  // namespace melvorin
