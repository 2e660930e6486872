/*
 * Checks the search object that sits between the find windows and the single search step. It keeps
 * the text, mode, direction and options, folds the table's texts for the case option, and in the
 * marking mode changes marks in the table. Settings reset parts of the remembered state, so the
 * order of the calls matters: setting the text starts a new first search at the current cell. The
 * caller must report edits to the table through tableChanged.
 */
#include "search/table_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp1251.h"

namespace melvorin {
namespace {

SongTable tableOf(const std::vector<std::vector<std::string>>& texts) {
  std::vector<SongRow> rows;
  for (const auto& row : texts) {
    SongRow song;
    // Column 0 is the row number, so the first text given goes into column 1. Columns beyond the
    // given texts stay empty.
    for (std::size_t c = 0; c < row.size(); ++c) song.cells.set(c + 1, utf8ToCp1251(row[c]));
    rows.push_back(std::move(song));
  }
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  return table;
}

TEST(TableSearch, FindAndMarkMarksARowOnceAndNeverUnmarksItInTheSameRow) {
  SongTable table = tableOf({{"x"}, {"song", "", "song"}, {"y"}});
  TableState state;
  state.modified = false;
  TableSearch search;
  search.setMode(FindMode::FindAndMark);
  // With the option on, a second match could take the mark off again. Row 2 matches in columns 1
  // and 3; the second step sees that it is the last marked row and leaves its mark alone.
  search.setUnmark(true);
  search.setText("song");
  EXPECT_EQ(search.step(table, state, {1, 1}).current, (TableCell{2, 1}));
  EXPECT_TRUE(table.isMarked(2));
  EXPECT_TRUE(state.modified);
  EXPECT_EQ(search.step(table, state, {2, 1}).current, (TableCell{2, 3}));
  EXPECT_TRUE(table.isMarked(2));
  EXPECT_EQ(search.state().lastMarkedRow, 2);
}

TEST(TableSearch, FindAndMarkUnmarksAMarkedRowOnlyWithTheOption) {
  SongTable table = tableOf({{"song"}, {"song"}});
  table.mark(1);
  table.mark(2);
  TableState state;
  TableSearch search;
  search.setMode(FindMode::FindAndMark);
  search.setText("song");
  search.step(table, state, {1, 1});
  EXPECT_TRUE(table.isMarked(1));
  search.setUnmark(true);
  // The first search is over, so this step passes row 1 and finds row 2, where the option removes
  // the mark. The row is recorded as last marked even though it was unmarked.
  search.step(table, state, {1, 1});
  EXPECT_FALSE(table.isMarked(2));
  EXPECT_EQ(search.state().lastMarkedRow, 2);
}

TEST(TableSearch, FindModeLeavesTheMarks) {
  SongTable table = tableOf({{"song"}});
  TableState state;
  state.modified = false;
  TableSearch search;
  search.setText("song");
  EXPECT_EQ(search.step(table, state, {1, 1}).outcome, FindOutcome::Found);
  EXPECT_FALSE(table.isMarked(1));
  EXPECT_FALSE(state.modified);
}

TEST(TableSearch, MarkAllCountsEveryMatchingRowOnce) {
  SongTable table =
      tableOf({{"Песня", "песня"}, {"нет"}, {"x", "", "", "ПЕСНЯ"}, {"", "", "", "", "", "", "", "", "песни и песня"}});
  table.mark(3);
  TableState state;
  state.modified = false;
  TableSearch search;
  search.setMode(FindMode::FindAndMark);
  search.setUnmark(true);
  search.setText(utf8ToCp1251("песня"));
  EXPECT_EQ(search.markAll(table, state), 3);
  EXPECT_TRUE(table.isMarked(1));
  EXPECT_FALSE(table.isMarked(2));
  EXPECT_FALSE(table.isMarked(3));
  EXPECT_TRUE(table.isMarked(4));
  EXPECT_TRUE(state.modified);
  // Marking all leaves no trace in the step state, so a later step has neither a last marked row
  // nor a start cell from it.
  EXPECT_EQ(search.state().lastMarkedRow, 0);
  EXPECT_FALSE(search.state().startCell.has_value());
  EXPECT_EQ(markAllMessage(3), utf8ToCp1251("Было найдено и отмеченно 3 строк."));
}

TEST(TableSearch, ThePromptsContinueFromTheFirstAndTheLastCell) {
  SongTable table = tableOf({{"a"}, {"b"}, {"c"}});
  TableState state;
  TableSearch search;
  search.setText("a");
  // The search starts at (2, 1), finds no "a" there or in row 3, and stops at the end. That cell
  // stays the start cell, and the step after the wrap ends on it.
  EXPECT_EQ(search.step(table, state, {2, 1}).outcome, FindOutcome::EndOfTable);
  EXPECT_EQ(search.continueFromFirstCell(table, state).current, (TableCell{1, 1}));
  // After the wrap the walk ends where the searches began.
  const FindStepResult back = search.step(table, state, {1, 1});
  EXPECT_EQ(back.outcome, FindOutcome::BackAtStart);
  EXPECT_EQ(back.current, (TableCell{2, 1}));

  // A change of direction drops the old start cell. From (2, 1) backward there is no "c", and
  // continuing at the last cell, (3, 9), walks back to (3, 1).
  search.setDirection(FindDirection::Backward);
  search.setText("c");
  EXPECT_EQ(search.step(table, state, {2, 1}).outcome, FindOutcome::StartOfTable);
  EXPECT_EQ(search.continueFromLastCell(table, state).current, (TableCell{3, 1}));
}

TEST(TableSearch, SettingsChangesResetTheSearchAsTheyShould) {
  SongTable table = tableOf({{"a", "a"}});
  TableState state;
  TableSearch search;
  search.setText("a");
  search.step(table, state, {1, 1});
  ASSERT_TRUE(search.state().startCell.has_value());
  search.setMode(FindMode::Find);  // the same mode keeps the start cell
  EXPECT_TRUE(search.state().startCell.has_value());
  search.setMode(FindMode::FindAndMark);
  EXPECT_FALSE(search.state().startCell.has_value());
  search.step(table, state, {1, 1});
  // The direction is already Forward, but setting it still clears the start cell, unlike setting
  // the same mode. It does not make the next search a first one; only the new text below does
  // that.
  search.setDirection(FindDirection::Forward);
  EXPECT_FALSE(search.state().startCell.has_value());
  EXPECT_FALSE(search.state().firstSearch);
  search.setText("b");
  EXPECT_TRUE(search.state().firstSearch);
  EXPECT_FALSE(search.state().visited);
}

// The lossy conversion would look for "?" in place of each such character.
TEST(TableSearch, ATypedTextWithCharactersWindows1251LacksMatchesNothing) {
  // These cells hold a real "?" where a lossy conversion would put one: "café" would become "caf?"
  // and match row 2.
  SongTable table = tableOf({{"?"}, {"caf?", "a?b"}, {"Маша"}});
  TableState state;
  for (const char* typed : {"✓", "café", "a✓b"}) {
    TableSearch search;
    search.setMode(FindMode::FindAndMark);
    search.setTextFromUtf8(typed);
    EXPECT_EQ(search.markAll(table, state), 0) << typed;
    EXPECT_NE(search.step(table, state, {1, 1}).outcome, FindOutcome::Found) << typed;
  }
  TableSearch search;
  // The same entry point still has to find a text that converts, so the zero counts above do not
  // come from a conversion that rejects everything.
  search.setTextFromUtf8("маша");
  EXPECT_EQ(search.step(table, state, {1, 1}).current, (TableCell{3, 1}));
}

TEST(TableSearch, FoldedTextsFollowTheCaseOptionAndTheTablesChanges) {
  SongTable table = tableOf({{"Маша"}});
  TableState state;
  TableSearch search;
  search.setText(utf8ToCp1251("маша"));
  EXPECT_EQ(search.step(table, state, {1, 1}).outcome, FindOutcome::Found);
  search.setCaseSensitive(true);
  // Setting the same text again makes the next step a first search, which examines (1, 1) itself.
  // Without it the step would start after the one cell that holds text.
  search.setText(utf8ToCp1251("маша"));
  EXPECT_EQ(search.step(table, state, {1, 1}).outcome, FindOutcome::EndOfTable);
  table.setCell(kFileNameColumn, 1, utf8ToCp1251("маша"));
  // The folded texts are kept between steps, and setCell changes the table alone. This call makes
  // the next step read the cell's new text.
  search.tableChanged();
  search.setText(utf8ToCp1251("маша"));
  EXPECT_EQ(search.step(table, state, {1, 1}).outcome, FindOutcome::Found);
}

TEST(TableSearch, TickingTheCaseOptionBetweenTwoSearchesFoldsTheTableAgain) {
  SongTable table = tableOf({{"Маша"}});
  TableState state;
  // Texts folded for one option would give the other option's answer.
  for (const bool firstCaseSensitive : {true, false}) {
    TableSearch search;
    search.setCaseSensitive(firstCaseSensitive);
    const std::string text = utf8ToCp1251(firstCaseSensitive ? "маша" : "МАША");
    search.setText(text);
    const FindOutcome first = search.step(table, state, {1, 1}).outcome;
    // Against "Маша", a case-sensitive "маша" does not match and a folded "МАША" does. After the
    // option flips, both answers must flip too.
    EXPECT_EQ(first, firstCaseSensitive ? FindOutcome::EndOfTable : FindOutcome::Found);
    search.setCaseSensitive(!firstCaseSensitive);
    search.setText(text);  // the next search starts at the current cell again
    EXPECT_EQ(search.step(table, state, {1, 1}).outcome,
              firstCaseSensitive ? FindOutcome::Found : FindOutcome::EndOfTable)
        << firstCaseSensitive;
  }
}

}  // namespace
}  // namespace melvorin
