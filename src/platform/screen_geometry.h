#pragma once

// Points and rectangles on the screen, for the placing rules that core computes without a window.
namespace melvorin {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Right and bottom are one past the edge.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

}  // namespace melvorin
