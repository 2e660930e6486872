#pragma once

#include <QObject>
#include <QStyledItemDelegate>

namespace melvorin {

// Reports the keys typed and released in the grid and in its cell editors.
class GridKeyWatcher : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void keyTyped();
  void keyReleased();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The grid's delegate: every cell editor it makes is watched too.
class WatchedEditorDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  WatchedEditorDelegate(GridKeyWatcher& watcher, QObject* parent) : QStyledItemDelegate(parent), watcher_(watcher) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  GridKeyWatcher& watcher_;
};

}  // namespace melvorin
