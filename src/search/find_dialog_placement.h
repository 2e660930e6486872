#pragma once

#include <optional>

#include "platform/screen_geometry.h"

namespace melvorin {

// The centre that placing compares with: the dialog's own centre when it was first placed.
ScreenPoint centreOf(const ScreenRect& dialog);

// Where the find dialog moves after a find-next so that it does not cover the found cell: to the side
// of the cell away from `home`, or none when it does not cover the cell (or the cell's top is level
// with the home centre).
std::optional<ScreenPoint> findDialogPosition(const ScreenRect& cell, const ScreenRect& dialog, ScreenPoint home);

}  // namespace melvorin
