#pragma once

namespace melvorin {

// Told by the song table when it changes, so that a view follows without the command telling it. Rows
// and columns are the table's own (row 0 the headers, column 0 numbers and marks). Inside a change
// batch (SongTable::ChangeBatch) each kind of notice comes once, at the batch's end, covering all its
// changes.
class SongTableObserver {
 public:
  virtual ~SongTableObserver() = default;

  // Rows are about to be added or removed, or the whole table filled anew; rowsReset()
  // follows once they are, and no other notice comes in between. Reordered rows are changed cells.
  virtual void rowsAboutToBeReset() = 0;
  virtual void rowsReset() = 0;
  // Texts of rows firstRow..lastRow in columns firstColumn..lastColumn changed (row 0 and column 0 not
  // included).
  virtual void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) = 0;
  // Column 0 (numbers and marks) of rows firstRow..lastRow changed.
  virtual void numbersChanged(int firstRow, int lastRow) = 0;
  // The header texts of row 0 changed.
  virtual void headersChanged() = 0;
};

}  // namespace melvorin
