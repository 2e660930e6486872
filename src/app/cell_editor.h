#pragma once

class QAbstractItemView;

namespace melvorin {

// Writes the text of the cell editor open in `view` into its model and closes the editor, as losing the
// focus would; nothing when no editor is open. A command that reads the table runs it first, so that a
// text typed without Enter is not lost.
void commitOpenEditor(QAbstractItemView& view);

}  // namespace melvorin
