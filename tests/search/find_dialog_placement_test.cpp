/*
 * Checks where the find dialog moves when it would cover the found cell. Each case passes a cell,
 * the dialog's rectangle and its home centre, and expects a new top left corner or no move.
 */
#include "search/find_dialog_placement.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/test_names.h"

namespace melvorin {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup.
void PrintTo(const ScreenPoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

namespace {

// The dialog 300 x 200 at (400, 300): its home centre is (550, 400).
constexpr ScreenRect kDialog{400, 300, 700, 500};
constexpr ScreenPoint kHome{550, 400};

struct PlacementCase {
  const char* name;
  ScreenRect cell;
  std::optional<ScreenPoint> position;
};

// In the first case the cell ends at 540, left of 550, so x is 540 + 5 and y the cell's top.
// Across the centre and below, y is 420 - 200 - 3 = 217.
const PlacementCase kPlacements[] = {
    {"LeftOfTheCentreAndAbove", {450, 350, 540, 368}, ScreenPoint{545, 350}},
    {"LeftOfTheCentreAndBelow", {450, 420, 550, 438}, ScreenPoint{555, 220}},
    {"RightOfTheCentreAndBelow", {550, 420, 640, 438}, ScreenPoint{247, 220}},
    {"RightOfTheCentreAndAbove", {560, 350, 640, 368}, ScreenPoint{257, 350}},
    {"AcrossTheCentreAndBelow", {500, 420, 600, 438}, ScreenPoint{500, 217}},
    {"AcrossTheCentreAndAbove", {500, 350, 600, 368}, ScreenPoint{500, 371}},
    {"TopLevelWithTheCentre", {450, 400, 540, 418}, std::nullopt},
    {"NotCovered", {100, 100, 190, 118}, std::nullopt},
    {"TouchingTheEdgeOnly", {310, 350, 400, 368}, std::nullopt},
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class FindDialogPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FindDialogPlacement, MovesTheDialogOffTheCell) {
  EXPECT_EQ(findDialogPosition(GetParam().cell, kDialog, kHome), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Cells, FindDialogPlacement, ::testing::ValuesIn(kPlacements), test::CaseName());

TEST(FindDialogPlacement, HomeIsTheDialogsCentreRoundedDown) {
  // (10 + 343) / 2 is 176.5 and gives 176.
  EXPECT_EQ(centreOf({10, 20, 343, 250}), (ScreenPoint{176, 135}));
}

}  // namespace
}  // namespace melvorin
