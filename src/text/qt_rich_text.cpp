/*
 * Carries formatted text between TextDocument and Qt's QTextDocument, in both directions.
 * loadDocument puts the whole text in first and then sets formats over ranges of positions, worked
 * out from run lengths measured while the text was built, so both of its walks must visit
 * paragraphs and runs in the same order. documentOf goes the other way, block by block and
 * fragment by fragment. The small converters come in pairs, so that indents, alignment and font
 * size come back as they went in.
 */
#include "text/qt_rich_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <vector>

namespace melvorin {

namespace {

// Qt lays documents out in pixels of 96 dots per inch: 15 twips each.
constexpr double kTwipsPerPixel = 15.0;

QTextBlockFormat blockFormatOf(const ParagraphFormat& format) {
  QTextBlockFormat block;
  block.setAlignment(qtAlignment(format.alignment));
  block.setLeftMargin(pixelsOfTwips(format.leftIndent));
  block.setTextIndent(pixelsOfTwips(format.firstLineIndent));
  block.setRightMargin(pixelsOfTwips(format.rightIndent));
  return block;
}

// Qt's value is a set of flags that may hold vertical bits too, so each is tested by mask: right
// with vertical centre still gives Right, and none of the three gives Left.
Alignment alignmentOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return Alignment::Center;
  if (alignment & Qt::AlignRight) return Alignment::Right;
  if (alignment & Qt::AlignJustify) return Alignment::Justify;
  return Alignment::Left;
}

CharFormat charFormatOf(const QTextCharFormat& character) {
  // A size of 0 means that none is set, which is how qtCharFormat leaves text of the view's size,
  // so it turns back into kViewHalfPoints. 8.5 points give 17.
  const double points = character.fontPointSize();
  return {character.fontWeight() >= QFont::Bold, character.fontItalic(), character.fontUnderline(),
          points > 0 ? static_cast<int>(std::lround(points * 2)) : kViewHalfPoints};
}

// Rounds, as 100 twips are 6.67 pixels and must come back as 100.
int twipsOf(qreal pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

}  // namespace

qreal pixelsOfTwips(int twips) { return twips / kTwipsPerPixel; }

Qt::Alignment qtAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::Center:
      return Qt::AlignHCenter;
    case Alignment::Right:
      return Qt::AlignRight;
    case Alignment::Justify:
      return Qt::AlignJustify;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

QTextCharFormat qtCharFormat(const CharFormat& format) {
  QTextCharFormat character;
  character.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  character.setFontItalic(format.italic);
  character.setFontUnderline(format.underline);
  if (format.halfPoints != kViewHalfPoints) character.setFontPointSize(format.halfPoints / 2.0);
  return character;
}

QFont viewFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  return font;
}

// The text goes in at once and the formats over ranges of equal ones: a rendered table has a handful
// of them, and inserting 45 000 paragraphs one by one through a cursor costs ten times as much.
void loadDocument(QTextDocument& target, const TextDocument& document) {
  QString text;
  // Lengths in UTF-16 units, which cursor positions count, not in the UTF-8 bytes of the runs.
  std::vector<int> runLengths;
  for (const Paragraph& paragraph : document.paragraphs) {
    if (&paragraph != &document.paragraphs.front()) text += QChar::ParagraphSeparator;
    for (const TextRun& run : paragraph.runs) {
      QString runText = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
      runText.replace(QLatin1Char('\n'), QChar::LineSeparator);
      // A paragraph separator inside a run would start a block of its own and put the second walk
      // out of step. One character replaces one, so positions stay the same.
      runText.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
      runLengths.push_back(static_cast<int>(runText.size()));
      text += runText;
    }
  }

  // Undo is off during the load and on after it, whatever it was before.
  target.setUndoRedoEnabled(false);
  target.setPlainText(text);
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  const auto select = [&cursor](int start, int end) {
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
  };
  const CharFormat plain;
  int position = 0;
  std::size_t runIndex = 0;
  int paragraphStart = 0;
  int runStart = 0;
  const ParagraphFormat* paragraphFormat = nullptr;
  const CharFormat* runFormat = nullptr;
  // Formats the open range up to `end`. It must run before runFormat and runStart move on to the
  // next range.
  const auto flushRuns = [&](int end) {
    if (runFormat && !(*runFormat == plain) && end > runStart) {
      select(runStart, end);
      cursor.setCharFormat(qtCharFormat(*runFormat));
    }
  };
  for (const Paragraph& paragraph : document.paragraphs) {
    if (!paragraphFormat || !(*paragraphFormat == paragraph.format)) {
      if (paragraphFormat) {
        // `position` is already the start of the next paragraph, so the range ends one before it,
        // or that paragraph would take this format too. With "ab" and "cd" alike and "ef"
        // different, `position` is 6 and the selection 0 to 5.
        select(paragraphStart, std::max(paragraphStart, position - 1));
        cursor.setBlockFormat(blockFormatOf(*paragraphFormat));
      }
      paragraphFormat = &paragraph.format;
      paragraphStart = position;
    }
    // An empty line keeps the height and underline it was given.
    if (paragraph.text().empty() && !paragraph.runs.empty() && !(paragraph.runs.front().format == plain)) {
      cursor.setPosition(position);
      cursor.setBlockCharFormat(qtCharFormat(paragraph.runs.front().format));
    }
    for (const TextRun& run : paragraph.runs) {
      // The index moves on for empty runs too, as they have an entry in runLengths.
      const int length = runLengths[runIndex++];
      if (length == 0) continue;
      if (!runFormat || !(*runFormat == run.format)) {
        flushRuns(position);
        runFormat = &run.format;
        runStart = position;
      }
      position += length;
    }
    ++position;  // the paragraph separator
  }
  flushRuns(position - 1);
  if (paragraphFormat) {
    select(paragraphStart, std::max(paragraphStart, position - 1));
    cursor.setBlockFormat(blockFormatOf(*paragraphFormat));
  }
  cursor.endEditBlock();
  target.setUndoRedoEnabled(true);
}

TextDocument documentOf(const QTextDocument& source) {
  TextDocument document;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    Paragraph& paragraph = document.paragraphs.emplace_back();
    paragraph.format = {alignmentOf(format.alignment()), twipsOf(format.leftMargin()), twipsOf(format.textIndent()),
                        twipsOf(format.rightMargin())};
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      QString text = fragment.fragment().text();
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      // Qt's placeholder for images and other embedded objects, which have no text to keep.
      text.remove(QChar::ObjectReplacementCharacter);
      if (text.isEmpty()) continue;
      paragraph.runs.push_back({text.toStdString(), charFormatOf(fragment.fragment().charFormat())});
    }
  }
  return document;
}

}  // namespace melvorin
