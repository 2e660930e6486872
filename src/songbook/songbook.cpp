/*
 * Joins the steps that make a song book: the table's rows become content, the content is laid out
 * as pages, and the pages become a PDF that replaces the target file. The caption and the date
 * turn from Windows-1251 into UTF-8 on the way. One set of fonts both measures and draws the
 * texts, and bookPage gives the layout and the PDF the same geometry, so positions agree.
 */
#include "songbook/songbook.h"

#include <array>
#include <cstdio>

#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"

namespace melvorin {

namespace {

// Regular and bold faces in their Debian places, the first pair found is used.
constexpr std::array<std::array<const char*, 2>, 3> kFontPairs{{
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/freefont/FreeSans.ttf", "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"},
}};

// A font file is a few hundred kilobytes; anything past this is not one.
constexpr std::size_t kFontFileLimit = 64 * 1024 * 1024;

TrueTypeFont loadFont(FileSystem& fileSystem, const std::string& path) {
  return TrueTypeFont::parse(std::string(fileSystem.readRegularFile(path, kFontFileLimit).view()), path);
}

}  // namespace

std::string songbookTitle(const SongbookOptions& options) {
  return options.caption.empty() ? std::string("Песенник") : cp1251ToUtf8(options.caption);
}

PageGeometry bookPage(const SongbookOptions& options) {
  PageGeometry page = pageGeometry(options.paper);
  // An inch is 25.4 millimetres or 72 points, so a margin of 15 millimetres becomes about 42.52
  // points.
  page.margin = options.marginMillimetres * 72.0 / 25.4;
  return page;
}

std::vector<SongbookPage> songbookPages(const SongTable& table, const SongbookOptions& options,
                                        const TextMeasure& measure, int pageLimit) {
  SongbookLayoutOptions layout;
  layout.pageLimit = pageLimit;
  layout.page = bookPage(options);
  layout.columns = options.columns;
  layout.fontSize = options.fontSize;
  // Built before the title lines because the last of them shows its song count, which counts rows
  // and not the merged entries.
  const SongbookContent content = buildSongbook(table, options.content);
  layout.titleLines.push_back(songbookTitle(options));
  if (!options.date.empty()) layout.titleLines.push_back(cp1251ToUtf8(options.date));
  layout.titleLines.push_back("Песен: " + std::to_string(content.songCount));
  return layOutSongbook(content, layout, measure);
}

void writeSongbookPdf(const SongTable& table, const SongbookOptions& options, const BookFonts& fonts,
                      FileSystem& fileSystem, const std::string& path) {
  const std::vector<SongbookPage> pages = songbookPages(table, options, BookFontMeasure(fonts));
  // The whole PDF is in memory before replaceFile is called, so an exception in the layout or the
  // writer leaves the old file untouched.
  const std::string pdf = writePdf(pages, bookPage(options), fonts, songbookTitle(options));
  fileSystem.replaceFile(path, [&](const PieceWriter& write) { write(pdf); });
}

BookFonts loadBookFonts(FileSystem& fileSystem) {
  for (const auto& [regular, bold] : kFontPairs) {
    // A pair with one file absent is passed over, so the two faces of a book come from the same
    // family.
    if (fileSystem.isFile(regular) && fileSystem.isFile(bold))
      return {loadFont(fileSystem, regular), loadFont(fileSystem, bold)};
  }
  throw Failure::conversion(
      utf8ToCp1251("Для песенника нужен шрифт DejaVu Sans (пакет fonts-dejavu-core): не найден файл ") +
      kFontPairs.front()[0]);
}

}  // namespace melvorin
