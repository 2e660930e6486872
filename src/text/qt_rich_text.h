#pragma once

#include <QFont>
#include <QTextCharFormat>

#include "text/text_document.h"

class QTextDocument;

namespace melvorin {

// The text view's font and the print document's: "MS Sans Serif" 13 pixels high.
QFont viewFont();

qreal pixelsOfTwips(int twips);
Qt::Alignment qtAlignment(Alignment alignment);
// Runs at the view's own size keep the font they are drawn in.
QTextCharFormat qtCharFormat(const CharFormat& format);

// Replaces the content of `target` with `document`, in one pass and outside the undo history. Runs at
// the view's own size keep the document's default font.
void loadDocument(QTextDocument& target, const TextDocument& document);

// What `source` holds, paragraph by paragraph, for saving as RTF.
TextDocument documentOf(const QTextDocument& source);

}  // namespace melvorin
