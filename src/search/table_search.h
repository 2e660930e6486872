#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/song_table.h"
#include "model/table_state.h"
#include "search/find_step.h"
#include "search/searchable_cells.h"

namespace melvorin {

enum class FindMode { Find, FindAndMark };

// Find and find-and-mark over the song table: the settings the find dialog shows, the state it keeps
// between searches, and the folded texts of the table, built at the first search and kept until the
// case option changes or the owner says that the table did.
class TableSearch {
 public:
  // Editing the text starts the searches afresh: a new start cell, the first search at the current cell.
  void setText(std::string_view textCp1251);
  // As typed: a text with a character that Windows-1251 cannot hold is in no cell, so it matches
  // nothing (a lossy conversion would look for "?" in its place).
  void setTextFromUtf8(std::string_view utf8Text);
  void setCaseSensitive(bool caseSensitive);
  // A new direction takes a new start cell.
  void setDirection(FindDirection direction);
  void setUnmark(bool unmark) { unmark_ = unmark; }
  // A command of the other mode than the one used last takes a new start cell.
  void setMode(FindMode mode);

  const std::string& text() const { return text_; }
  FindMode mode() const { return mode_; }
  const FindState& state() const { return state_; }

  // One search step from `current`. In find-and-mark mode a found row is marked (or unmarked, with the
  // unmark option), unless it is the row marked last; a changed mark sets the modified flag.
  FindStepResult step(SongTable& table, TableState& tableState, TableCell current);
  // The "Да" of the end-of-table prompt: the search goes on from the first cell itself.
  FindStepResult continueFromFirstCell(SongTable& table, TableState& tableState);
  // The "Да" of the start-of-table prompt: the search goes on from the last cell itself.
  FindStepResult continueFromLastCell(SongTable& table, TableState& tableState);

  // Marks every row with a matching cell (unmarks a marked one with the unmark option) and returns how
  // many rows matched; the current cell, the start cell and the row marked last stay.
  int markAll(SongTable& table, TableState& tableState);

  // The table's rows or texts changed (numbers, marks and headers are not searched): the folded texts
  // are built again at the next search.
  void tableChanged() { cells_.reset(); }

 private:
  const SearchableCells& cellsOf(const SongTable& table);
  std::string foldedText() const;
  void markFoundRow(SongTable& table, TableState& tableState, int row);

  std::string text_;
  bool caseSensitive_ = false;
  FindDirection direction_ = FindDirection::Forward;
  bool unmark_ = false;
  FindMode mode_ = FindMode::Find;
  FindState state_;
  std::optional<SearchableCells> cells_;
};

// The message after mark all (Windows-1251).
std::string markAllMessage(int count);
// The message when the text is not found (Windows-1251).
std::string notFoundMessage();

}  // namespace melvorin
