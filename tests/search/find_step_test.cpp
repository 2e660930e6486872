/*
 * Checks single search steps over a small table, without windows. Each case gives a text, a
 * direction, the current cell and the state left by earlier steps, and expects an outcome and a
 * new current cell. The state is carried from step to step and changed by each: it holds the start
 * cell, whether the first search is done, whether cells were visited, and the pending continue
 * flags. Further tests cover the walk's limits and the matching inside cells.
 */
#include "search/find_step.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "search/case_folding.h"
#include "support/test_names.h"

namespace melvorin {

void PrintTo(const TableCell& cell, std::ostream* out) { *out << "(" << cell.row << ", " << cell.column << ")"; }
void PrintTo(FindOutcome outcome, std::ostream* out) {
  // The outcome's numeric value is the index, so the names must stay in the order of the
  // enumerators in FindOutcome; a new enumerator needs a name here too.
  static const char* const names[] = {"Found", "EndOfTable", "StartOfTable", "NotFound", "BackAtStart"};
  *out << names[static_cast<int>(outcome)];
}

namespace {

// Three rows; "маша" in three spellings, Latin "a" twice in row 1, the number column holding "2" and
// "3" where no other cell does.
SongTable smallTable() {
  // Index 0 of each row is the number column, so "alpha" is at (1, 1) and "x" at (2, 9). The
  // Cyrillic "а" in "Маша" is a different byte from the Latin one, so after "alpha" the next "a"
  // is in "lambda" at (1, 4).
  std::vector<SongRow> rows(3);
  rows[0].cells = {"1", "alpha", "/m/", utf8ToCp1251("Маша"), "lambda", "", "", "", "", ""};
  rows[1].cells = {"2", "beta", "/m/", utf8ToCp1251("МАША"), "", "", "", "", "", "x"};
  rows[2].cells = {"3", "gamm", "/m/", "", "", utf8ToCp1251("маша"), "", "", "", "y"};
  SongTable table;
  table.fill(std::move(rows), FillMarks::FromNumberText);
  return table;
}

struct StepCase {
  const char* name;
  const char* text;  // UTF-8
  bool caseSensitive;
  FindDirection direction;
  TableCell current;
  FindState before;
  FindOutcome outcome;
  TableCell after;
};

// States before a step.
FindState fresh() { return {}; }
// The state after an earlier search that began at the given cell. The next step then starts beside
// the current cell instead of on it.
FindState searched(TableCell start, bool visited = true) {
  FindState state;
  state.startCell = start;
  state.firstSearch = false;
  state.visited = visited;
  return state;
}
// The state after a prompt was answered with yes. The step examines the current cell itself, as a
// first search does, but still ends on coming back to the start cell.
FindState continuing(TableCell start, bool forward) {
  FindState state = searched(start);
  (forward ? state.continueForward : state.continueBackward) = true;
  return state;
}

using enum FindDirection;
using enum FindOutcome;

// Columns run from 1 to 9 in a walk, so backward from (3, 1) the next cell is (2, 9). Coming back
// to the start cell wins over a match: with start (1, 1), continuing at (1, 1) for "alpha" gives
// BackAtStart. FromFirstCell ends with NotFound where Forward would ask with EndOfTable. "№" folds
// to an empty text, which matches nothing.
const StepCase kCases[] = {
    {"FirstSearchExaminesTheCurrentCellItself", "маша", false, Forward, {1, 3}, fresh(), Found, {1, 3}},
    {"FirstSearchFromTheCurrentCellGoesOnToTheNextMatch", "маша", false, Forward, {1, 4}, fresh(), Found, {2, 3}},
    {"NextSearchFindsTheNextMatchInTheSameRow", "a", false, Forward, {1, 1}, searched({1, 1}), Found, {1, 4}},
    {"NextSearchStartsAfterTheCurrentCell", "маша", false, Forward, {2, 3}, searched({1, 3}), Found, {3, 5}},
    {"ForwardWithoutMatchAfterTheCurrentCellAsksAtTheEnd",
     "beta",
     false,
     Forward,
     {2, 1},
     searched({2, 1}),
     EndOfTable,
     {2, 1}},
    {"ForwardOnTheLastCellAsksAtOnce", "y", false, Forward, {3, 9}, searched({3, 9}), EndOfTable, {3, 9}},
    {"ContinueFromTheFirstCellExaminesItItself",
     "alpha",
     false,
     Forward,
     {1, 1},
     continuing({2, 5}, true),
     Found,
     {1, 1}},
    {"ContinueComingBackToTheStartCellRestoresIt",
     "zzz",
     false,
     Forward,
     {1, 1},
     continuing({2, 5}, true),
     BackAtStart,
     {2, 5}},
    {"ContinueFromAStartCellOnTheFirstCellEndsAtOnce",
     "alpha",
     false,
     Forward,
     {1, 1},
     continuing({1, 1}, true),
     BackAtStart,
     {1, 1}},
    {"AMatchBeforeTheStartCellIsFoundOnTheWayBack",
     "beta",
     false,
     Forward,
     {1, 1},
     continuing({2, 5}, true),
     Found,
     {2, 1}},
    {"FromTheFirstCellTheFirstSearchMovesThereAndExaminesIt",
     "alpha",
     false,
     FromFirstCell,
     {3, 4},
     fresh(),
     Found,
     {1, 1}},
    {"FromTheFirstCellFindsALaterMatch", "x", false, FromFirstCell, {3, 4}, fresh(), Found, {2, 9}},
    {"FromTheFirstCellReachingTheEndHasNoPrompt", "zzz", false, FromFirstCell, {3, 4}, fresh(), NotFound, {1, 1}},
    {"FromTheFirstCellOnTheLastCellHasNoPrompt", "y", false, FromFirstCell, {3, 9}, searched({1, 1}), NotFound, {3, 9}},
    {"BackwardFromColumnOneGoesOnAtColumnNineOfTheRowAbove",
     "x",
     false,
     Backward,
     {3, 1},
     searched({3, 1}),
     Found,
     {2, 9}},
    {"BackwardFindsTheNearestMatchBeforeTheCurrentCell",
     "маша",
     false,
     Backward,
     {3, 9},
     searched({3, 9}),
     Found,
     {3, 5}},
    {"BackwardOnTheFirstCellAsksAtOnce", "alpha", false, Backward, {1, 1}, searched({1, 1}), StartOfTable, {1, 1}},
    {"BackwardWithoutMatchAsksAtTheStart", "y", false, Backward, {3, 5}, searched({3, 5}), StartOfTable, {3, 5}},
    {"BackwardContinueComingBackToTheStartCellRestoresIt",
     "zzz",
     false,
     Backward,
     {3, 9},
     continuing({2, 5}, false),
     BackAtStart,
     {2, 5}},
    {"ForwardFromTheLastColumnOfTheRowBeforeTheLastVisitsTheLastRow",
     "gamm",
     false,
     Forward,
     {2, 9},
     searched({2, 9}),
     Found,
     {3, 1}},
    {"BackwardFromColumnTwoVisitsColumnOneOfTheSameRow",
     "beta",
     false,
     Backward,
     {2, 2},
     searched({2, 2}),
     Found,
     {2, 1}},
    {"WithoutCaseAllSpellingsMatch", "МаШа", false, Forward, {2, 1}, fresh(), Found, {2, 3}},
    {"WithCaseOnlyTheSameSpellingMatches", "маша", true, Forward, {1, 1}, fresh(), Found, {3, 5}},
    {"ATextThatFoldsToNothingFindsNothing", "№", false, Forward, {1, 1}, fresh(), EndOfTable, {1, 1}},
    {"TheNumberColumnIsNeverSearched", "3", false, Forward, {1, 1}, fresh(), EndOfTable, {1, 1}},
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class SearchStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SearchStepTest, GivesTheOutcomeAndCurrentCell) {
  const StepCase& c = GetParam();
  // The table is a temporary that is gone after this line, so the cells have to keep the texts
  // themselves.
  const SearchableCells cells(smallTable(), c.caseSensitive);
  const std::string text = utf8ToCp1251(c.text);
  FindState state = c.before;
  // searchStep compares bytes as they are. The caller must fold the text in the same way as the
  // cells, so it is folded here exactly when the case option is off.
  const FindStepResult result =
      searchStep(cells, c.caseSensitive ? text : UpCaseRus(std::string_view(text)), c.direction, c.current, state);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.current, c.after);
  EXPECT_FALSE(state.firstSearch);
  // A continue flag serves one step. Left set, it would make the next step examine the current
  // cell again and find the same match forever.
  EXPECT_FALSE(c.direction == Backward ? state.continueBackward : state.continueForward);
  ASSERT_TRUE(state.startCell.has_value());
  // Only a first search sets the start cell. From the first cell that is (1, 1), whatever cell was
  // current.
  if (!c.before.startCell) {
    EXPECT_EQ(*state.startCell, (c.direction == FromFirstCell ? TableCell{1, 1} : c.current));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchStepTest, ::testing::ValuesIn(kCases), test::CaseName());

TEST(SearchStep, ReachingTheEndAtOnceExaminesNoCell) {
  const SearchableCells cells(smallTable(), false);
  // The start cell is also the last cell, with nothing visited yet. From (3, 9) there is no cell
  // left to examine, so visited stays false; that is why the match at (3, 9) in the second step
  // counts as Found and not as BackAtStart.
  FindState state = searched({3, 9}, false);
  EXPECT_EQ(searchStep(cells, "Y", Forward, {3, 9}, state).outcome, EndOfTable);
  EXPECT_FALSE(state.visited);
  EXPECT_EQ(searchStep(cells, "Y", Forward, {3, 8}, state).outcome, Found);
  EXPECT_TRUE(state.visited);
}

TEST(SearchStep, AStartCellBeyondTheTableDoesNotEndTheWalk) {
  const SearchableCells cells(smallTable(), false);
  // Row 7 does not exist in a table of three rows. The walk can never meet that cell, so it must
  // stop at the table's end instead.
  FindState state = searched({7, 2});
  EXPECT_EQ(searchStep(cells, "ZZZ", Forward, {3, 2}, state).outcome, EndOfTable);
}

TEST(SearchStep, AnEmptyTableFindsNothing) {
  const SearchableCells cells(SongTable(), false);
  FindState state;
  // With no cells there is nothing to continue with, so the outcome is NotFound and no prompt is
  // asked for, although the direction is Forward.
  EXPECT_EQ(searchStep(cells, "A", Forward, {1, 1}, state).outcome, NotFound);
}

TEST(SearchableCells, AMatchNeverRunsFromOneCellIntoTheNext) {
  std::vector<SongRow> rows(1);
  // The string needs its explicit length, or it would end before the zero byte. Cells count from 0
  // without the number column: "a\0" is 0, "b" is 1, "ab" is 2. Were the texts simply joined,
  // "\0b" would match across cells 0 and 1.
  rows[0].cells = {"1", std::string("a\0", 2), "b", "ab"};
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  const SearchableCells cells(table, true);
  EXPECT_EQ(cells.firstMatch(std::string("\0b", 2), 0, cells.cellCount()), std::nullopt);
  EXPECT_EQ(cells.firstMatch(std::string("\0", 1), 0, cells.cellCount()), 0u);
  EXPECT_EQ(cells.firstMatch("ab", 0, cells.cellCount()), 2u);
  EXPECT_EQ(cells.firstMatch("b", 0, cells.cellCount()), 1u);
  EXPECT_EQ(cells.lastMatch("b", 0, cells.cellCount()), 2u);
  // The end of the range is exclusive: with 2 as the end, the match in cell 2 is left out and cell
  // 1 is the last.
  EXPECT_EQ(cells.lastMatch("b", 0, 2), 1u);
  EXPECT_EQ(cells.firstMatch("", 0, cells.cellCount()), std::nullopt);
}

}  // namespace
}  // namespace melvorin
