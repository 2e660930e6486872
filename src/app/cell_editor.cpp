#include "app/cell_editor.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace melvorin {

void commitOpenEditor(QAbstractItemView& view) {
  // The grid edits only its current cell, and holds no other widgets in its cells.
  const QModelIndex cell = view.currentIndex();
  QWidget* editor = view.indexWidget(cell);
  if (!editor) return;
  // The view's own slots for these signals write the text back and close the editor.
  QAbstractItemDelegate* delegate = view.itemDelegateForIndex(cell);
  emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace melvorin
