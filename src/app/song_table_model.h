#pragma once

#include <QAbstractTableModel>

#include "app/song_table/song_table.h"

namespace melvorin {

// The grid's view of the song table. Table columns 1 to 9 are the model's columns 0 to 8; the header
// row is the horizontal header and column 0 (number and mark) the vertical header, so that both stay
// fixed while the cells scroll. Texts are converted from Windows-1251 when they are drawn.
class SongTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SongTableModel(SongTable& table, QObject* parent = nullptr);

  static int tableColumn(int modelColumn) { return modelColumn + 1; }
  static int tableRow(int modelRow) { return modelRow + 1; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Runs a change of the whole table between a model reset, so that the grid is drawn once after it.
  template <typename Change>
  void resetAround(Change&& change) {
    beginResetModel();
    change();
    endResetModel();
  }
  // The refresh: a reset only when the number of rows changes, so that the current cell, the
  // selection and a mouse press in progress survive the usual refresh.
  template <typename Change>
  void refreshAround(int rowsAfter, Change&& change) {
    if (rowsAfter != rowCount()) return resetAround(change);
    change();
    allChanged();
  }
  void insertRowBefore(int tableRow);
  void numbersChanged(int firstTableRow, int lastTableRow);
  void headersChanged();

  // The text of a cell as the grid shows it.
  QString cellText(int tableColumn, int tableRow) const;

 private:
  void allChanged();

  SongTable& table_;
};

}  // namespace melvorin
