#pragma once

#include <QAbstractTableModel>

#include "model/song_table.h"
#include "model/song_table_observer.h"

namespace melvorin {

// The grid's view of the song table. Table columns 1 to 9 are the model's columns 0 to 8; the header
// row is the horizontal header and column 0 (number and mark) the vertical header, so that both stay
// fixed while the cells scroll. Texts are converted from Windows-1251 when they are drawn. The table's
// change notices become the model's signals, so that whoever changes the table, the grid follows.
class SongTableModel : public QAbstractTableModel, private SongTableObserver {
  Q_OBJECT

 public:
  explicit SongTableModel(SongTable& table, QObject* parent = nullptr);
  ~SongTableModel() override;

  static int tableColumn(int modelColumn) { return modelColumn + 1; }
  static int tableRow(int modelRow) { return modelRow + 1; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text of a cell as the grid shows it: at most its first kShownCellLength characters.
  QString cellText(int tableColumn, int tableRow) const;

 private:
  // SongTableObserver.
  void rowsAboutToBeReset() override;
  void rowsReset() override;
  void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
  void numbersChanged(int firstRow, int lastRow) override;
  void headersChanged() override;

  SongTable& table_;
};

}  // namespace melvorin
