#include "platform/screen_geometry.h"

#include <gtest/gtest.h>

namespace melvorin {
namespace {

TEST(PlaceInside, MovesAWindowAsLittleAsItTakesToLieInsideTheArea) {
  const ScreenRect area{0, 30, 1024, 768};  // a panel above
  const struct {
    ScreenRect frame;
    ScreenPoint placed;
  } cases[] = {
      {{100, 100, 740, 540}, {100, 100}},   // inside already
      {{700, 500, 1340, 940}, {384, 328}},  // over the right and the bottom
      {{-50, 0, 590, 440}, {0, 30}},        // over the left and under the panel
      {{-10, -10, 1100, 900}, {0, 30}},     // larger than the area: the top left inside
      {{300, 400, 1324, 1138}, {0, 30}},    // exactly as large: where it fits
  };
  for (const auto& c : cases) {
    const ScreenPoint placed = placeInside(c.frame, area);
    EXPECT_EQ(placed, c.placed) << c.frame.left << "," << c.frame.top;
  }
}

}  // namespace
}  // namespace melvorin
