/*
 * Shortens a header's text while its style option is filled, so the painting itself stays with Qt.
 */
#include "app/eliding_header_view.h"

#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace melvorin {

void ElidingHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
  // A section narrower than its two margins gives width 0, not a negative one.
  option->text =
      option->fontMetrics.elidedText(option->text, Qt::ElideRight, std::max(0, sectionSize(logicalIndex) - margins));
}

}  // namespace melvorin
