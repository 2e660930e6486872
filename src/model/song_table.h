#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/row_cells.h"
#include "model/song_table_observer.h"
#include "model/widest_texts.h"

namespace melvorin {

enum Column : int {
  kNumberColumn = 0,
  kFileNameColumn = 1,
  kFolderColumn = 2,
  kTitleColumn = 3,
  kWordsAuthorColumn = 4,
  kComposerColumn = 5,
  kMadeByColumn = 6,
  kSizeColumn = 7,
  kDateColumn = 8,
  kTimeColumn = 9,
};

// One cell of the table: row 0 is the header row, column 0 the numbers and marks.
struct TableCell {
  int row = 1;
  int column = 1;
  bool operator==(const TableCell&) const = default;
};

// A row as a scan, a list file or an import produces it.
struct SongRow {
  RowCells cells;
  // The file's path on disk, byte for byte; empty when the row did not come from the disk, and then the
  // path is made from the folder and name texts.
  std::string nativePath;
};

// What the fill operation does with column 0 of the rows it is given.
enum class FillMarks {
  None,             // every row unmarked and numbered by the fill
  FromNumberText,   // a row is marked when its number text says so
  NumberedInOrder,  // every row comes unmarked with its position's number, as a walk for a table makes them
};

// Where a row's file is on disk, as the table knew it when the row was filled: its name and folder cells.
struct TableRowFile {
  std::string diskName;
  std::string storedFolder;

  static TableRowFile of(const SongRow& row);
};

// What the maker of rows found out as it made them, so that the fill need not go over every row again.
struct RowFacts {
  std::vector<TableRowFile> files;  // empty, or the file of every row
  // The widest texts of the rows, which the table keeps until a cell of columns 1 to 9 or the rows change.
  std::optional<MeasuredRows> measured;
};

// The song table: the grid's cells and the stored copy of the rows in one store. The grid edits the
// cells directly; the write-back only fixes the stored row count, and the refresh rebuilds numbers,
// marks and headers. Per row the store also keeps the file on disk: its disk name and stored folder
// (Windows-1251, as the table shows them) and its native path. Every change is told to the observer.
class SongTable {
 public:
  static constexpr std::string_view kMarkPrefix = "V ";
  // A pass over a big table is spread over threads with this many rows each.
  static constexpr std::size_t kRowsPerThread = 4096;

  // Holds back the change notices of the calls made during its life and gives one of each kind when the
  // outermost batch ends, so that a loop over every row tells the view once. Commands that change many
  // cells one by one open one.
  class ChangeBatch {
   public:
    explicit ChangeBatch(SongTable& table) : table_(table) { ++table_.batchDepth_; }
    ~ChangeBatch() {
      if (--table_.batchDepth_ == 0) table_.sendNotices();
    }
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

   private:
    SongTable& table_;
  };

  SongTable();
  SongTable(const SongTable&) = delete;
  SongTable& operator=(const SongTable&) = delete;
  SongTable(SongTable&&) = default;
  SongTable& operator=(SongTable&&) = default;

  // Notices go to `observer` from now on; nullptr for none.
  void setObserver(SongTableObserver* observer) { observer_ = observer; }

  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Row 0 is the header row; data rows are 1 to rowCount().
  std::string_view cell(int column, int row) const;
  void setCell(int column, int row, std::string_view text);
  // The cells of row 0 (the headers) to rowCount(), for loops over the whole table.
  const RowCells& rowCells(int row) const { return row == 0 ? headers_ : rows_[index(row)].cells; }

  static const RowCells& standardHeadersCp1251();

  bool isMarked(int row) const;
  void mark(int row);
  void unmark(int row);
  void toggleMark(int row);
  void setAllMarks(bool marked);
  void invertMarks();

  // Rows beyond the old count start with empty cells and no file.
  void setRowCount(int count);
  // Inserts one empty row before `row` (1-based); rows from there move down with their marks.
  void insertRowBefore(int row);

  void fill(std::vector<SongRow> rows, FillMarks marks, RowFacts facts = {});
  // The widest texts of every row as a fill was given them, while they still hold.
  const std::optional<MeasuredRows>& measuredRows() const { return measured_; }
  // Gives row `row` the texts of columns 1 to 9, the file and the native path of `fresh`; its number
  // and mark stay.
  void renewRow(int row, SongRow fresh);
  // Removes every row whose `removed[row - 1]` is true; the others close up with their marks and files.
  // Like fill, these two write the rows into the store.
  void removeRows(const std::vector<bool>& removed);
  // Adds `rows` after the last row, unmarked, each with its file from its name and folder cells.
  void appendRows(std::vector<SongRow> rows);
  // Frees the rows of a big table that the last fill replaced, on a thread of its own. A fill keeps them
  // until this is called (or the next fill, or the table's end): freeing them while the window paints
  // the new rows made the paint twice as long.
  void letGoOfReplacedRows();
  bool holdsReplacedRows() const { return !replacedRows_.empty(); }
  void writeBack() { storedRowCount_ = rowCount(); }
  int storedRowCount() const { return storedRowCount_; }
  // Gives up the stored rows, as a new scan does before it walks.
  void forgetStoredRows() { storedRowCount_ = 0; }

  // The model's part of the activation refresh: as many rows as the store holds, column 0 numbered
  // with the marks, and the nine headers that carry no sort indicator rewritten.
  void refreshFromStore();
  void renumber();
  void writeStandardHeaders(bool keepSortIndicators);
  // Every header of columns 1 to 9 that holds "*" loses its last character.
  void removeSortIndicators();

  const std::string& diskName(int row) const { return files_.at(index(row)).diskName; }
  const std::string& storedFolder(int row) const { return files_.at(index(row)).storedFolder; }
  // Empty for a row that did not come from the disk.
  const std::string& nativePath(int row) const { return rows_.at(index(row)).nativePath; }
  // The row's file on disk: the native path when the row came from the disk, else the folder and name.
  std::string filePath(int row) const;
  void setDiskName(int row, std::string name);
  // The same for a file whose native name is known exactly, where Windows-1251 may not hold it (a name
  // that an undo gives back).
  void setDiskName(int row, std::string name, std::string_view nativeName);

  // permutation[k] is the old row (1-based) that becomes row k + 1. Cells of columns 1 to 9, marks and
  // the files travel with their rows; the numbers stay with the positions.
  void reorder(const std::vector<int>& permutation);

  // Column 0 of a row: its number, behind the mark prefix when it is marked.
  static std::string numberText(int row, bool marked);
  // The same made without an allocation, for the passes over every row.
  class NumberText {
   public:
    // Valid until the next call.
    std::string_view of(int row, bool marked);

   private:
    std::array<char, 16> text_{};
  };

 private:
  static std::size_t index(int row) { return static_cast<std::size_t>(row - 1); }

  // Rows first..last; empty while first > last.
  struct RowSpan {
    int first = 1;
    int last = 0;
    bool empty() const { return first > last; }
    void add(int from, int to);
  };
  // What the batch in progress changed.
  struct PendingNotices {
    bool rowsResetting = false;
    RowSpan cellRows;
    int firstColumn = kColumnCount;
    int lastColumn = 0;
    RowSpan numberRows;
    bool headers = false;
  };
  // Before rows are added or removed: the observer hears of it once per batch.
  void rowsAboutToChange();
  void noteCellChanged(int column, int row);
  void sendNotices();
  // Frees rows on a thread of its own, which the next letting go and the table's end wait for.
  void letGo(std::vector<SongRow> rows, std::vector<TableRowFile> files);

  RowCells headers_;
  // Two parallel vectors: a fill takes over the rows it is given without copying them.
  std::vector<SongRow> rows_;
  std::vector<TableRowFile> files_;
  int storedRowCount_ = 0;
  // Every row's column 0 holds its position's number (with the row's mark), as renumber writes it: true
  // from a fill that numbers or a renumbering until column 0 is written or rows come or go unnumbered.
  bool numbersInPlace_ = true;
  // Dropped by every change of the rows or of a cell outside column 0 and the headers.
  std::optional<MeasuredRows> measured_;
  SongTableObserver* observer_ = nullptr;
  int batchDepth_ = 0;
  PendingNotices pending_;
  std::vector<SongRow> replacedRows_;  // by the last fill, when there were many
  std::vector<TableRowFile> replacedFiles_;
  std::jthread letGo_;
};

}  // namespace melvorin
