#pragma once

#include <QHeaderView>

namespace melvorin {

// A header whose texts end in "…" when wider than their section, as the cells do; Qt's own header
// centres them and cuts them at both ends.
class ElidingHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  using QHeaderView::QHeaderView;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

}  // namespace melvorin
