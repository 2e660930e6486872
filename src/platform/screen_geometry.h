#pragma once

#include <algorithm>

namespace melvorin {

// Screen points and rectangles as the placing rules of windows and pop-ups see them, without Qt.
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

// Where a window's frame goes so that it lies inside `area`: moved as little as it takes; a window
// larger than the area keeps its top left corner (title bar and menus) inside.
inline ScreenPoint placeInside(const ScreenRect& frame, const ScreenRect& area) {
  const int left = std::max(std::min(frame.left, area.right - frame.width()), area.left);
  const int top = std::max(std::min(frame.top, area.bottom - frame.height()), area.top);
  return {left, top};
}

}  // namespace melvorin
