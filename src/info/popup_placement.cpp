/*
 * Works out pop-up and hint positions by plain arithmetic on screen coordinates, without touching
 * a window.
 */
#include "info/popup_placement.h"

namespace melvorin {

ScreenPoint popupOverLink(ScreenPoint limits, ScreenPoint link, int width, int height) {
  ScreenPoint position = link;
  // With a limit of 768 and a height of 144, a link at 620 gives 772, so y becomes 610. The near
  // edges are checked last and therefore win for an oversized pop-up.
  if (position.y + height + 8 >= limits.y) position.y = limits.y - height - 14;
  if (position.x + width >= limits.x) position.x = limits.x - width - 3;
  if (position.y <= 1) position.y = 5;
  if (position.x <= 1) position.x = 5;
  return position;
}

bool listItemIsCutOff(int textWidth, int itemRight) { return textWidth > itemRight - 2; }

ScreenPoint cutOffItemHintPosition(ScreenPoint listTopLeft, int itemIndex, int firstVisibleIndex, int itemHeight) {
  // Row 5 with row 3 on top and rows 16 high lies 32 below the list's top.
  return {listTopLeft.x + 1, listTopLeft.y + (itemIndex - firstVisibleIndex) * itemHeight - 1};
}

ScreenPoint doubledCentre(ScreenPoint topLeft, int width, int height) {
  return {2 * (topLeft.x + width / 2), 2 * (topLeft.y + height / 2)};
}

}  // namespace melvorin
