#include "app/eliding_header_view.h"

#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>

namespace melvorin {

QString ElidingHeaderView::shownText(int logicalIndex) const {
  const QString text =
      model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
  const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  return fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, sectionSize(logicalIndex) - margins));
}

void ElidingHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  option->text = shownText(logicalIndex);
}

}  // namespace melvorin
