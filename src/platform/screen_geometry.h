#pragma once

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

}  // namespace melvorin
