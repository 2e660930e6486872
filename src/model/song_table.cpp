/*
 * Holds the rows of songs and, index for index, a file record for each, and tells one observer
 * what changed. Rows count from 1; row 0 is the headers. Methods that change cells or rows open a
 * ChangeBatch and note in pending_ what they touched; sendNotices passes these notes on and clears
 * them. Two members spare work: numbersInPlace_ says that column 0 needs no renumbering, and
 * measured_ keeps the rows' widest texts. A method that changes rows has to reset whichever of
 * them it makes untrue.
 */
#include "model/song_table.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/cp1251.h"
#include "platform/parallel_pieces.h"

namespace melvorin {

SongTable::SongTable() : headers_(standardHeadersCp1251()) {}

// Converted once, on the first call, and shared by all tables.
const RowCells& SongTable::standardHeadersCp1251() {
  static const RowCells headers = [] {
    constexpr std::array<std::string_view, kColumnCount> utf8 = {
        "№",          "Имя файла",  "Расположение (путь)", "Исполнитель и/или название песни",
        "Автор слов", "Композитор", "Сделана...",          "Размер",
        "Дата",       "Время"};
    RowCells converted;
    for (int c = 0; c < kColumnCount; ++c) converted.set(c, utf8ToCp1251(utf8[c]));
    return converted;
  }();
  return headers;
}

// The view points into the row's own block, so it holds only until that row is changed or moved. A
// row outside the table throws.
std::string_view SongTable::cell(int column, int row) const {
  if (row == 0) return std::as_const(headers_)[column];
  return std::as_const(rows_.at(index(row)).cells)[column];
}

void SongTable::setCell(int column, int row, std::string_view text) {
  const ChangeBatch batch(*this);
  if (row == 0)
    headers_.set(column, text);
  else
    rows_.at(index(row)).cells.set(column, text);
  // A written number may be wrong for its position, but leaves the measured texts of columns 1 to
  // 9 valid; for a write to another column it is the other way round.
  if (row != 0 && column == kNumberColumn) numbersInPlace_ = false;
  if (row != 0 && column != kNumberColumn) measured_.reset();
  noteCellChanged(column, row);
}

bool SongTable::isMarked(int row) const { return cell(kNumberColumn, row).find('V') != std::string_view::npos; }

void SongTable::mark(int row) {
  if (isMarked(row)) return;
  // Built as a new string first, because the cell's view points into the block that setCell
  // rewrites.
  setCell(kNumberColumn, row, std::string(kMarkPrefix) + std::string(cell(kNumberColumn, row)));
}

void SongTable::unmark(int row) {
  if (!isMarked(row)) return;
  const std::string_view number = cell(kNumberColumn, row);
  // Drops the mark and its blank: "V 12" becomes "12". The min covers a cell of "V" alone, where
  // substr(2) would throw.
  setCell(kNumberColumn, row, std::string(number.substr(std::min<std::size_t>(2, number.size()))));
}

void SongTable::toggleMark(int row) {
  if (isMarked(row))
    unmark(row);
  else
    mark(row);
}

void SongTable::setAllMarks(bool marked) {
  const ChangeBatch batch(*this);
  for (int row = 1; row <= rowCount(); ++row) marked ? mark(row) : unmark(row);
}

void SongTable::invertMarks() {
  const ChangeBatch batch(*this);
  for (int row = 1; row <= rowCount(); ++row) toggleMark(row);
}

void SongTable::setRowCount(int count) {
  const auto size = static_cast<std::size_t>(std::max(count, 0));
  if (size == rows_.size()) return;
  const ChangeBatch batch(*this);
  // Comes before the resize, so that the observer hears of the reset while the old rows are still
  // there.
  rowsAboutToChange();
  // New rows have an empty number cell. Cutting rows off the end leaves the other numbers as they
  // were.
  if (size > rows_.size()) numbersInPlace_ = false;
  measured_.reset();
  rows_.resize(size);
  files_.resize(size);
}

void SongTable::insertRowBefore(int row) {
  // One past the last row is allowed and appends. The new row has no number until renumber() runs.
  if (row < 1 || row > rowCount() + 1) throw std::out_of_range("insertRowBefore");
  const auto at = static_cast<std::ptrdiff_t>(index(row));
  const ChangeBatch batch(*this);
  rowsAboutToChange();
  rows_.insert(rows_.begin() + at, SongRow{});
  files_.insert(files_.begin() + at, TableRowFile{});
  numbersInPlace_ = false;
  measured_.reset();
}

// Own copies, so later edits of the two cells do not change where the row's file is looked for.
TableRowFile TableRowFile::of(const SongRow& row) {
  return {std::string(row.cells[kFileNameColumn]), std::string(row.cells[kFolderColumn])};
}

// `facts.files` is either empty or has one entry per row; anything else throws before the table is
// touched. Without files they are made from the name and folder cells. With FillMarks::None the
// numbers are written here, too; otherwise the rows' number cells are taken as they come.
void SongTable::fill(std::vector<SongRow> rows, FillMarks marks, RowFacts facts) {
  const bool withFiles = facts.files.size() == rows.size();
  if (!withFiles && !facts.files.empty()) throw std::invalid_argument("fill: not a file for every row");
  const ChangeBatch batch(*this);
  rowsAboutToChange();
  std::vector<SongRow> oldRows = std::exchange(rows_, std::move(rows));
  // rows_ already holds the new rows here, so the blank file list gets their count, ready to be
  // filled by index.
  std::vector<TableRowFile> oldFiles =
      std::exchange(files_, withFiles ? std::move(facts.files) : std::vector<TableRowFile>(rows_.size()));
  // Rows kept from an earlier fill go first. A big replaced table is then set aside until
  // letGoOfReplacedRows() is called again; a small one is freed when this method returns.
  letGoOfReplacedRows();
  if (oldRows.size() >= kRowsPerThread) {
    replacedRows_ = std::move(oldRows);
    replacedFiles_ = std::move(oldFiles);
  }
  // What the rows' maker left to do; a big table's rows are taken in by several threads, each its own stretch.
  if (!withFiles || marks == FillMarks::None)
    runStretchesAtOnce(rows_.size(), stretchCount(rows_.size(), kRowsPerThread),
                       [&](std::size_t, std::size_t begin, std::size_t end) {
                         // One buffer per stretch: of() returns a view into it that the next call
                         // overwrites, and set() has copied the text by then.
                         NumberText number;
                         for (std::size_t i = begin; i < end; ++i) {
                           if (!withFiles) files_[i] = TableRowFile::of(rows_[i]);
                           if (marks == FillMarks::None)
                             rows_[i].cells.set(kNumberColumn, number.of(static_cast<int>(i + 1), false));
                         }
                       });
  // Numbers that came with FromNumberText may not match their positions, so the next renumber()
  // has to go over them.
  numbersInPlace_ = marks != FillMarks::FromNumberText;
  // Has to describe exactly these rows, as layoutColumns uses it without measuring again.
  measured_ = std::move(facts.measured);
  storedRowCount_ = rowCount();
}

void SongTable::letGoOfReplacedRows() {
  if (replacedRows_.empty()) return;
  letGo(std::exchange(replacedRows_, {}), std::exchange(replacedFiles_, {}));
}

void SongTable::letGo(std::vector<SongRow> rows, std::vector<TableRowFile> files) {
  // Freeing the cells of a big table one by one would hold up the window; one letting go at a time.
  if (letGo_.joinable()) letGo_.join();
  // Without `mutable` the captured vectors would be const and could not be emptied here.
  letGo_ = std::jthread([rows = std::move(rows), files = std::move(files)]() mutable {
    rows = {};
    files = {};
  });
}

void SongTable::renewRow(int row, SongRow fresh) {
  SongRow& old = rows_.at(index(row));
  // The number cell comes from the old row, so a marked row stays marked.
  fresh.cells.set(kNumberColumn, std::as_const(old.cells)[kNumberColumn]);
  // Reads `fresh` before the next line moves its texts away.
  files_[index(row)] = TableRowFile::of(fresh);
  old = std::move(fresh);
  measured_.reset();
  const ChangeBatch batch(*this);
  pending_.cellRows.add(row, row);
  // The number cell was carried over unchanged, so only columns 1 to 9 are reported.
  pending_.firstColumn = 1;
  pending_.lastColumn = kColumnCount - 1;
}

// Takes one flag per row, index 0 for row 1. Kept rows close up in place and in order: with row 2
// of three removed, row 3 moves to index 1 and `kept` ends at 2.
void SongTable::removeRows(const std::vector<bool>& removed) {
  if (removed.size() != rows_.size()) throw std::invalid_argument("removeRows: wrong size");
  const ChangeBatch batch(*this);
  rowsAboutToChange();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (removed[i]) continue;
    // A row that has not shifted is left alone, as moving a string onto itself may lose its text.
    if (kept != i) {
      rows_[kept] = std::move(rows_[i]);
      files_[kept] = std::move(files_[i]);
    }
    ++kept;
  }
  rows_.resize(kept);
  files_.resize(kept);
  // Has to be cleared before renumber(), which otherwise returns at once and leaves gaps in the
  // numbers.
  numbersInPlace_ = false;
  measured_.reset();
  renumber();
  storedRowCount_ = rowCount();
}

void SongTable::appendRows(std::vector<SongRow> rows) {
  const ChangeBatch batch(*this);
  rowsAboutToChange();
  rows_.reserve(rows_.size() + rows.size());
  files_.reserve(rows_.size() + rows.size());
  for (SongRow& row : rows) {
    // rowCount() grows with each pass: after 10 rows the new ones get 11, 12 and so on, without
    // marks.
    row.cells.set(kNumberColumn, numberText(rowCount() + 1, false));
    // The name and folder are copied before the row is moved from.
    files_.push_back(TableRowFile::of(row));
    rows_.push_back(std::move(row));
  }
  measured_.reset();
  storedRowCount_ = rowCount();
}

// Row 12 gives "12", or "V 12" when marked. The view points into text_ and holds until the next
// call; to_chars writes no closing zero, so the length comes from the pointers.
std::string_view SongTable::NumberText::of(int row, bool marked) {
  char* at = text_.data();
  if (marked) at = std::copy(kMarkPrefix.begin(), kMarkPrefix.end(), at);
  at = std::to_chars(at, text_.data() + text_.size(), row).ptr;
  return {text_.data(), static_cast<std::size_t>(at - text_.data())};
}

// Copies the text before the temporary buffer is gone.
std::string SongTable::numberText(int row, bool marked) { return std::string(NumberText().of(row, marked)); }

void SongTable::renumber() {
  // A refresh straight after a fill would only read every number to find it right. Nor is there anything
  // to tell: every write of a number since the last renumbering told of itself, and the view goes over
  // every row of a numbers notice.
  if (std::exchange(numbersInPlace_, true)) return;
  const ChangeBatch batch(*this);
  pending_.numberRows.add(1, rowCount());
  // The notice is noted before the threads start, and each thread touches only the rows of its own
  // stretch.
  runStretchesAtOnce(
      rows_.size(), stretchCount(rows_.size(), kRowsPerThread), [&](std::size_t, std::size_t begin, std::size_t end) {
        NumberText text;
        for (std::size_t i = begin; i < end; ++i) {
          RowCells& cells = rows_[i].cells;
          // A mark is kept while the number changes: "V 7" in row 3 becomes "V 3". The wanted text
          // lies in its own buffer, so set() can rewrite the cell's block.
          const std::string_view number = std::as_const(cells)[kNumberColumn];
          // Mostly the number is right already (every refresh renumbers): only a changed one is written.
          const std::string_view wanted = text.of(static_cast<int>(i + 1), number.find('V') != std::string_view::npos);
          if (number != wanted) cells.set(kNumberColumn, wanted);
        }
      });
}

void SongTable::writeStandardHeaders(bool keepSortIndicators) {
  const ChangeBatch batch(*this);
  const RowCells& standard = standardHeadersCp1251();
  headers_.set(kNumberColumn, standard[kNumberColumn]);
  for (int c = 1; c < kColumnCount; ++c) {
    // A header with '*' carries the sort indicator and stays as it is. Column 0 is rewritten in
    // either case.
    if (keepSortIndicators && std::as_const(headers_)[c].find('*') != std::string_view::npos) continue;
    headers_.set(c, standard[c]);
  }
  pending_.headers = true;
}

void SongTable::refreshFromStore() {
  const ChangeBatch batch(*this);
  // Rows beyond the stored count fall off the end, missing ones come back empty; a count of 0
  // leaves the table's size alone.
  if (storedRowCount_ > 0) setRowCount(storedRowCount_);
  renumber();
  writeStandardHeaders(true);
}

void SongTable::removeSortIndicators() {
  const ChangeBatch batch(*this);
  for (int c = 1; c < kColumnCount; ++c) {
    const std::string_view header = std::as_const(headers_)[c];
    // Takes the '*' to be the last character. The copy is needed because `header` points into the
    // block being changed.
    if (header.find('*') != std::string_view::npos) setCell(c, 0, std::string(header.substr(0, header.size() - 1)));
  }
}

// Unlike diskPathOf, this asks no FileSystem: without a native path the joined text is simply
// converted to UTF-8.
std::string SongTable::filePath(int row) const {
  const std::string& nativePath = rows_.at(index(row)).nativePath;
  if (!nativePath.empty()) return nativePath;
  const TableRowFile& file = files_[index(row)];
  return cp1251ToUtf8(file.storedFolder + file.diskName);
}

void SongTable::setDiskName(int row, std::string name) {
  // Converted in a statement of its own, since the call below moves `name` away.
  const std::string nativeName = cp1251ToUtf8(name);
  setDiskName(row, std::move(name), nativeName);
}

void SongTable::setDiskName(int row, std::string name, std::string_view nativeName) {
  std::string& nativePath = rows_.at(index(row)).nativePath;
  // Only the part after the last slash is replaced: "/music/a.mid" with "b.mid" gives
  // "/music/b.mid". `nativeName` must not point into this path, which is cut first. The shown name
  // cell is not changed.
  if (!nativePath.empty()) {
    const std::size_t slash = nativePath.rfind('/');
    nativePath.resize(slash == std::string::npos ? 0 : slash + 1);
    nativePath += nativeName;
  }
  files_[index(row)].diskName = std::move(name);
}

// Entry i names the old row that goes to row i + 1: {3, 1, 2} puts the old row 3 on top.
void SongTable::reorder(const std::vector<int>& permutation) {
  if (permutation.size() != rows_.size()) throw std::invalid_argument("reorder: wrong permutation size");
  // Everything is checked before a row is moved, so a bad permutation leaves the table as it was.
  // The right size without repeats means that each row is used once.
  std::vector<bool> taken(rows_.size());
  for (const int from : permutation) {
    if (from < 1 || from > rowCount() || taken[index(from)]) throw std::invalid_argument("reorder: not a permutation");
    taken[index(from)] = true;
  }
  std::vector<SongRow> reorderedRows;
  std::vector<TableRowFile> reorderedFiles;
  reorderedRows.reserve(rows_.size());
  reorderedFiles.reserve(files_.size());
  for (const int from : permutation) {
    reorderedRows.push_back(std::move(rows_[index(from)]));
    reorderedFiles.push_back(std::move(files_[index(from)]));
  }
  const ChangeBatch batch(*this);
  rows_ = std::move(reorderedRows);
  files_ = std::move(reorderedFiles);
  numbersInPlace_ = false;
  // The same texts, but which of equally wide cells is the upper one may have changed.
  measured_.reset();
  // Numbers belong to positions; the marks (the "V" in column 0) travel with their rows. The rows stay
  // where they are, only their texts change, so that the current cell keeps its place.
  renumber();
  pending_.cellRows.add(1, rowCount());
  pending_.firstColumn = 1;
  pending_.lastColumn = kColumnCount - 1;
}

void SongTable::RowSpan::add(int from, int to) {
  // Drops an empty range, such as the 1 to 0 that renumber() adds for a table without rows.
  if (from > to) return;
  if (empty()) {
    first = from;
    last = to;
    return;
  }
  // One span covers all that was added: rows 2 and 9 give 2 to 9, so the rows between are
  // reported, too.
  first = std::min(first, from);
  last = std::max(last, to);
}

void SongTable::rowsAboutToChange() {
  // The observer is told once, before the first change, however many calls follow until the
  // notices are sent.
  if (pending_.rowsResetting) return;
  pending_.rowsResetting = true;
  if (observer_) observer_->rowsAboutToBeReset();
}

void SongTable::noteCellChanged(int column, int row) {
  if (row == 0) {
    pending_.headers = true;
  } else if (column == kNumberColumn) {
    pending_.numberRows.add(row, row);
  } else {
    pending_.cellRows.add(row, row);
    pending_.firstColumn = std::min(pending_.firstColumn, column);
    pending_.lastColumn = std::max(pending_.lastColumn, column);
  }
}

void SongTable::sendNotices() {
  // Taken out and cleared first, so changes made by the observer while it is being told collect in
  // fresh notes. Without an observer the notes are dropped.
  const PendingNotices notices = std::exchange(pending_, PendingNotices{});
  if (!observer_) return;
  if (notices.rowsResetting) {
    // A reset redraws every cell and number.
    observer_->rowsReset();
  } else {
    if (!notices.cellRows.empty())
      observer_->cellsChanged(notices.cellRows.first, notices.cellRows.last, notices.firstColumn, notices.lastColumn);
    if (!notices.numberRows.empty()) observer_->numbersChanged(notices.numberRows.first, notices.numberRows.last);
  }
  // Sent after a reset as well, which stands in for the cell and number notices only.
  if (notices.headers) observer_->headersChanged();
}

}  // namespace melvorin
