#pragma once

#include <QGroupBox>
#include <vector>

class QButtonGroup;

namespace melvorin {

// A titled group of exclusive options, told apart by their index from 0.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // UTF-8 title and items; the group is named `objectName`, the first item is chosen.
  RadioGroup(const char* objectName, const char* title, const std::vector<const char*>& items, QWidget* parent);

  int index() const;
  // An index outside the items chooses the last one.
  void setIndex(int index);

 signals:
  void chosen(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace melvorin
