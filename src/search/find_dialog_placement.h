#pragma once

#include <optional>

namespace melvorin {

// Screen rectangles as the find dialog's placing sees them; right and bottom are one past the edge.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The centre that placing compares with: the dialog's own centre when it was first placed.
ScreenPoint centreOf(const ScreenRect& dialog);

// Where the find dialog moves after a find-next so that it does not cover the found cell: to the side
// of the cell away from `home`, or none when it does not cover the cell (or the cell's top is level
// with the home centre).
std::optional<ScreenPoint> findDialogPosition(const ScreenRect& cell, const ScreenRect& dialog, ScreenPoint home);

}  // namespace melvorin
