/*
 * Turns key events into signals without consuming them, so typing works as usual. The delegate
 * puts the same watcher on its editors, because an open editor receives the keys itself.
 */
#include "app/grid_key_watcher.h"

#include <QEvent>

namespace melvorin {

bool GridKeyWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) emit keyTyped();
  if (event->type() == QEvent::KeyRelease) emit keyReleased();
  return QObject::eventFilter(watched, event);
}

QWidget* WatchedEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Qt's delegate gives no editor for an invalid index.
  if (editor) editor->installEventFilter(&watcher_);
  return editor;
}

}  // namespace melvorin
