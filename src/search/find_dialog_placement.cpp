#include "search/find_dialog_placement.h"

namespace melvorin {

ScreenPoint centreOf(const ScreenRect& dialog) {
  return {dialog.left + dialog.width() / 2, dialog.top + dialog.height() / 2};
}

std::optional<ScreenPoint> findDialogPosition(const ScreenRect& cell, const ScreenRect& dialog, ScreenPoint home) {
  const bool overlap =
      cell.left < dialog.right && dialog.left < cell.right && cell.top < dialog.bottom && dialog.top < cell.bottom;
  if (!overlap || cell.top == home.y) return std::nullopt;
  const bool above = cell.top < home.y;
  const bool startsLeft = cell.left < home.x;
  const bool endsRight = cell.right > home.x;
  if (startsLeft && !endsRight)  // the cell is left of the centre: the dialog goes to its right
    return ScreenPoint{cell.right + 5, above ? cell.top : cell.top - dialog.height()};
  if (!startsLeft && endsRight)  // right of the centre: to its left
    return ScreenPoint{cell.left - dialog.width() - 3, above ? cell.top : cell.top - dialog.height()};
  if (startsLeft && endsRight)  // across the centre: above or below it
    return ScreenPoint{cell.left, above ? cell.bottom + 3 : cell.top - dialog.height() - 3};
  return std::nullopt;
}

}  // namespace melvorin
