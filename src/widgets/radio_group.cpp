/*
 * Keeps a set of radio buttons whose ids are their positions, so the checked id serves directly as
 * the index.
 */
#include "widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace melvorin {

RadioGroup::RadioGroup(const char* objectName, const char* title, const std::vector<const char*>& items,
                       QWidget* parent)
    : QGroupBox(QString::fromUtf8(title), parent), group_(new QButtonGroup(this)) {
  setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(QString::fromUtf8(items[i]), this);
    group_->addButton(item, static_cast<int>(i));
    layout->addWidget(item);
  }
  // Needs at least one item. It comes before the connection, so the initial choice emits no
  // signal.
  group_->button(0)->setChecked(true);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // A change toggles two buttons; only the newly checked one is reported.
    if (checked) emit chosen(id);
  });
}

int RadioGroup::index() const { return group_->checkedId(); }

void RadioGroup::setIndex(int index) {
  // With three items, 7 becomes 2 and -1 becomes 0.
  group_->button(std::clamp(index, 0, static_cast<int>(group_->buttons().size()) - 1))->setChecked(true);
}

}  // namespace melvorin
