#include "text/qt_rich_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace melvorin {

namespace {

// Qt lays documents out in pixels of 96 dots per inch: 15 twips each.
constexpr double kTwipsPerPixel = 15.0;

QTextBlockFormat blockFormatOf(const ParagraphFormat& format) {
  QTextBlockFormat block;
  switch (format.alignment) {
    case Alignment::Left:
      block.setAlignment(Qt::AlignLeft);
      break;
    case Alignment::Center:
      block.setAlignment(Qt::AlignHCenter);
      break;
    case Alignment::Right:
      block.setAlignment(Qt::AlignRight);
      break;
    case Alignment::Justify:
      block.setAlignment(Qt::AlignJustify);
      break;
  }
  block.setLeftMargin(format.leftIndent / kTwipsPerPixel);
  block.setTextIndent(format.firstLineIndent / kTwipsPerPixel);
  block.setRightMargin(format.rightIndent / kTwipsPerPixel);
  return block;
}

QTextCharFormat charFormatOf(const CharFormat& format) {
  QTextCharFormat character;
  character.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  character.setFontItalic(format.italic);
  character.setFontUnderline(format.underline);
  if (format.halfPoints != kViewHalfPoints) character.setFontPointSize(format.halfPoints / 2.0);
  return character;
}

Alignment alignmentOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return Alignment::Center;
  if (alignment & Qt::AlignRight) return Alignment::Right;
  if (alignment & Qt::AlignJustify) return Alignment::Justify;
  return Alignment::Left;
}

CharFormat charFormatOf(const QTextCharFormat& character) {
  const double points = character.fontPointSize();
  return {character.fontWeight() >= QFont::Bold, character.fontItalic(), character.fontUnderline(),
          points > 0 ? static_cast<int>(std::lround(points * 2)) : kViewHalfPoints};
}

int twipsOf(qreal pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

}  // namespace

QFont viewFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  return font;
}

void loadDocument(QTextDocument& target, const TextDocument& document) {
  target.setUndoRedoEnabled(false);
  target.clear();
  QTextCursor cursor(&target);
  cursor.beginEditBlock();
  const ParagraphFormat* lastFormat = nullptr;
  QTextBlockFormat block;
  bool first = true;
  for (const Paragraph& paragraph : document.paragraphs) {
    if (!lastFormat || !(*lastFormat == paragraph.format)) block = blockFormatOf(paragraph.format);
    lastFormat = &paragraph.format;
    const QTextCharFormat blockCharacter =
        charFormatOf(paragraph.runs.empty() ? CharFormat{} : paragraph.runs.front().format);
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(blockCharacter);
      first = false;
    } else {
      cursor.insertBlock(block, blockCharacter);
    }
    for (const TextRun& run : paragraph.runs) {
      QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
      text.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor.insertText(text, charFormatOf(run.format));
    }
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
      text.remove(QChar::ObjectReplacementCharacter);
      if (text.isEmpty()) continue;
      paragraph.runs.push_back({text.toStdString(), charFormatOf(fragment.fragment().charFormat())});
    }
  }
  return document;
}

}  // namespace melvorin
