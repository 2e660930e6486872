#pragma once

#include <QImage>
#include <QRawFont>
#include <vector>

#include "songbook/pdf_writer.h"

class QPainter;
class QPagedPaintDevice;

namespace melvorin {

// Draws a book's pages with the very glyphs and advances that the PDF writer sets, so that the preview
// and the printed pages look like the saved file.
class SongbookPainter {
 public:
  explicit SongbookPainter(const BookFonts& fonts);

  // `painter` draws in points from the page's top left corner.
  void paint(QPainter& painter, const SongbookPage& page) const;
  // The page at `dotsPerInch`, on white.
  QImage image(const SongbookPage& page, const PageGeometry& geometry, double dotsPerInch) const;
  // Every page on `device`, a new sheet for each; false when the device refused a sheet.
  bool print(QPagedPaintDevice& device, const std::vector<SongbookPage>& pages) const;

 private:
  const BookFonts& fonts_;
  QRawFont regular_;
  QRawFont bold_;
};

}  // namespace melvorin
