#pragma once

#include <string>
#include <vector>

#include "songbook/pdf_writer.h"
#include "songbook/songbook_content.h"
#include "songbook/songbook_layout.h"

namespace melvorin {

class FileSystem;
class SongTable;

// The sizes the songs' lines may have, in points.
inline constexpr int kSmallestBookFont = 6;
inline constexpr int kLargestBookFont = 24;
// The margins a page may have, in millimetres.
inline constexpr int kNarrowestBookMargin = 5;
inline constexpr int kWidestBookMargin = 40;

// Everything a song book is made from besides the table.
struct SongbookOptions {
  SongbookContentOptions content;
  PaperSize paper = PaperSize::A4;
  int columns = 2;
  double fontSize = 10;
  double marginMillimetres = 15;
  // The title page's caption and date (Windows-1251).
  std::string caption;
  std::string date;
};

// The title page's caption (UTF-8): the one chosen, else "Песенник".
std::string songbookTitle(const SongbookOptions& options);

// The page of the chosen paper with the chosen margins, in points.
PageGeometry bookPage(const SongbookOptions& options);

// The book's pages as `measure` sets them; with a `pageLimit`, only the first pages (see
// SongbookLayoutOptions).
std::vector<SongbookPage> songbookPages(const SongTable& table, const SongbookOptions& options,
                                        const TextMeasure& measure, int pageLimit = 0);

// Writes the book as a PDF file, replacing `path` atomically. Throws Failure.
void writeSongbookPdf(const SongTable& table, const SongbookOptions& options, const BookFonts& fonts,
                      FileSystem& fileSystem, const std::string& path);

// The fonts a book is set in: DejaVu Sans (Debian's fonts-dejavu-core), else another free sans with
// Cyrillic letters from its standard place. Throws Failure naming what is missing.
BookFonts loadBookFonts(FileSystem& fileSystem);

}  // namespace melvorin
