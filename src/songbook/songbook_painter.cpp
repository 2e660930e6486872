/*
 * Draws pages glyph by glyph instead of letting Qt lay out the text, with glyph numbers and
 * advances taken from the book's own fonts. image() and print() differ in their target, but both
 * scale the painter so that one unit is a point and then hand each page to paint().
 */
#include "songbook/songbook_painter.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/utf8.h"

namespace melvorin {

namespace {

QRawFont rawFont(const TrueTypeFont& font) {
  return QRawFont(QByteArray(font.bytes().data(), static_cast<qsizetype>(font.bytes().size())), 12);
}

}  // namespace

SongbookPainter::SongbookPainter(const BookFonts& fonts)
    : fonts_(fonts), regular_(rawFont(fonts.regular)), bold_(rawFont(fonts.bold)) {}

void SongbookPainter::paint(QPainter& painter, const SongbookPage& page) const {
  painter.setPen(Qt::black);
  for (const PlacedText& text : page.texts) {
    const TrueTypeFont& font = text.bold ? fonts_.bold : fonts_.regular;
    // A copy, since each text sets its own size. That size is given in pixels, which the callers'
    // scaling has made equal to points.
    QRawFont raw = text.bold ? bold_ : regular_;
    raw.setPixelSize(text.size);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double x = 0;
    for (std::size_t at = 0; at < text.utf8.size();) {
      char32_t c = utf8::kReplacement;
      const std::size_t length = utf8::decode(text.utf8, at, c);
      // A byte that cannot be decoded is stepped over alone and drawn as the replacement
      // character, so the loop still ends.
      at += length == 0 ? 1 : length;
      const std::uint16_t glyph = font.glyph(length == 0 ? utf8::kReplacement : c);
      glyphs.append(glyph);
      positions.append(QPointF(x, 0));
      // Advances count in thousandths of the font size: 500 at size 10 moves the next glyph 5
      // points on.
      x += font.advance(glyph) * text.size / 1000.0;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(text.x, text.baseline), run);
  }
}

QImage SongbookPainter::image(const SongbookPage& page, const PageGeometry& geometry, double dotsPerInch) const {
  const double scale = dotsPerInch / 72.0;
  QImage image(static_cast<int>(geometry.width * scale + 0.5), static_cast<int>(geometry.height * scale + 0.5),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  paint(painter, page);
  return image;
}

bool SongbookPainter::print(QPagedPaintDevice& device, const std::vector<SongbookPage>& pages) const {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double scale = device.logicalDpiX() / 72.0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The painter begins on the first sheet, so a new one is asked for from the second page on.
    if (i > 0 && !device.newPage()) return false;
    // scale() multiplies into the current scale; without save and restore it would grow from page
    // to page.
    painter.save();
    painter.scale(scale, scale);
    paint(painter, pages[i]);
    painter.restore();
  }
  return painter.end();
}

}  // namespace melvorin
