#pragma once

#include "platform/screen_geometry.h"

namespace melvorin {

// Where a pop-up of `width` x `height` opens over the link of another window whose corner on the
// screen is `link` (the karaoke pop-up over the wizard's, the duplicate search's explanation over its
// dialog's), kept inside `limits` (twice the centre of its first placement in the middle of the
// screen, that is the screen's far corner) and away from the top-left edge.
ScreenPoint popupOverLink(ScreenPoint limits, ScreenPoint link, int width, int height);

// The help's lists show the full text of an item that does not fit (text wider than the item's right
// edge minus 2) in a hint placed over the item: 1 pixel right of the list's left edge, 1 above the
// item's top within the list.
bool listItemIsCutOff(int textWidth, int itemRight);
ScreenPoint cutOffItemHintPosition(ScreenPoint listTopLeft, int itemIndex, int firstVisibleIndex, int itemHeight);

// Twice the centre of a window at `topLeft` of `width` x `height` (halves rounded toward zero).
ScreenPoint doubledCentre(ScreenPoint topLeft, int width, int height);

}  // namespace melvorin
