#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <cstdint>

namespace melvorin {

// An editable combo box that edits one index of the settings record: choosing an item stores its
// position, typing stores -1 (no item; the typed text stays on screen but is not stored).
class SettingsComboBox : public QComboBox {
 public:
  SettingsComboBox(const char* name, const QStringList& items, std::int32_t& index, QWidget* parent)
      : QComboBox(parent), index_(index) {
    setObjectName(QString::fromLatin1(name));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int chosen) { index_ = chosen; });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { index_ = -1; });
  }

  // Shows the stored index. With no item stored the box keeps its text (typed, or the built-in one),
  // unless `clearUnchosen`.
  void showIndex(bool clearUnchosen) {
    if (index_ >= 0 && index_ < count()) {
      setCurrentIndex(index_);
      setEditText(itemText(index_));
    } else if (clearUnchosen) {
      setCurrentIndex(-1);
      setEditText(QString());
    }
  }

  // Puts back an index and the text that went with it.
  void putBack(std::int32_t index, const QString& text) {
    index_ = index;
    showIndex(false);
    if (index_ < 0 || index_ >= count()) {
      setCurrentIndex(-1);
      setEditText(text);
    }
  }

 private:
  std::int32_t& index_;
};

}  // namespace melvorin
