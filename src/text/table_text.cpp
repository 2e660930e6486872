/*
 * Renders the rows of a song table as a formatted document, in a layout for view and save or in
 * one for print. Both layouts set attributes on a DocumentBuilder and then add lines, each of
 * which copies the attributes of that moment, so the order of assignments and addLine calls
 * decides the look. addRows serves both and leaves the indents of its last row in the builder for
 * the closing lines. Lines are put together in Windows-1251 and become UTF-8 when added.
 */
#include "text/table_text.h"

#include <cstdio>
#include <string_view>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

// The print document's font is the view's, "MS Sans Serif" 13 pixels high: 10 points.
constexpr int kPrintPointSize = 10;

// Blanks and control characters, as a trim of the texts removes them.
std::string_view trimmed(std::string_view text) {
  // Without the cast, Windows-1251 letters would be negative where char is signed and would be
  // trimmed as blanks.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Adds lines as a rich-text editor takes them: each new paragraph has the attributes last set.
class DocumentBuilder {
 public:
  ParagraphFormat paragraph;
  CharFormat character;

  void addLine(std::string_view cp1251Text) {
    document_.paragraphs.push_back({paragraph, {{cp1251ToUtf8(cp1251Text), character}}});
  }
  // Moves the document out, so it has to be the last call on the builder.
  TextDocument take() { return std::move(document_); }

 private:
  TextDocument document_;
};

std::string rowLine(const SongTable& table, int row, TextForm form) {
  const RowCells& cells = table.rowCells(row);
  std::string line = std::to_string(row);
  line += form == TextForm::Print ? ".   " : "    ";
  line += cells[kFolderColumn];
  // Save puts the title and a tab after the folder; the other forms put the file name there, and
  // the title follows in the loop below.
  if (form == TextForm::Save) {
    line += cells[kTitleColumn];
    line += '\t';
  } else {
    line += cells[kFileNameColumn];
    line += ' ';
  }
  for (int column = form == TextForm::Save ? kWordsAuthorColumn : kTitleColumn; column <= kTimeColumn; ++column) {
    // The blank is added after an empty cell too, so the line always ends with one.
    line += trimmed(cells[static_cast<std::size_t>(column)]);
    line += ' ';
  }
  return line;
}

// The lines into which a long row wraps start under its text, past the number.
int hangingIndent(int row, const TextRenderContext& context) {
  // With digits 6 wide, row 12 gives (12 + 8) * 20 = 400 twips.
  return (context.numberWidth.width(std::to_string(row)) + 8) * kTwipsPerPoint;
}

void addRows(DocumentBuilder& builder, const SongTable& table, TextForm form, const TextRenderContext& context) {
  // Where the first line starts, read before the loop overwrites both indents. In print it is 360
  // + 40 = 400 twips; an offset of 280 then gives a left indent of 680 and a first line at -280,
  // which again starts at 400.
  const int startIndent = builder.paragraph.leftIndent + builder.paragraph.firstLineIndent;
  for (int row = 1; row <= table.rowCount(); ++row) {
    const int offset = hangingIndent(row, context);
    builder.paragraph.leftIndent = startIndent + offset;
    builder.paragraph.firstLineIndent = -offset;
    builder.addLine(rowLine(table, row, form));
  }
}

std::tm localTime(std::time_t time) {
  std::tm parts{};
  localtime_r(&time, &parts);
  return parts;
}

// "dd.mmm.yyyy  hh.mm.ss" with the locale's abbreviated month.
std::string viewDateTime(const TextRenderContext& context) {
  const std::tm parts = localTime(context.now);
  char day[8];
  char rest[40];
  std::snprintf(day, sizeof day, "%02d.", parts.tm_mday);
  std::snprintf(rest, sizeof rest, ".%04d  %02d.%02d.%02d", parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                parts.tm_sec);
  // tm_mon counts from 0 and so indexes the names directly. The result goes to addLine, so the
  // names have to be in Windows-1251.
  return day + context.shortMonthNames[static_cast<std::size_t>(parts.tm_mon)] + rest;
}

// "dd.mm.yyyy  hh.mm.ss".
std::string printDateTime(std::time_t now) {
  const std::tm parts = localTime(now);
  char text[48];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d  %02d.%02d.%02d", parts.tm_mday, parts.tm_mon + 1,
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

TextDocument renderForViewOrSave(const SongTable& table, TextForm form, const TextRenderContext& context) {
  DocumentBuilder builder;
  if (form == TextForm::View) {
    builder.paragraph.alignment = Alignment::Center;
    builder.character.bold = true;
    builder.addLine(utf8ToCp1251("Караоке файлы"));
  }
  // Takes back the heading's attributes, which would otherwise carry over to the rows.
  builder.paragraph.alignment = Alignment::Left;
  builder.character.bold = false;
  addRows(builder, table, form, context);
  // This line and the closing ones keep the hanging indent of the last row.
  builder.addLine("");
  if (context.options.addDateTime) builder.addLine(viewDateTime(context));
  if (context.options.addCaption) builder.addLine(" " + context.options.caption);
  return builder.take();
}

TextDocument renderForPrint(const SongTable& table, const TextRenderContext& context) {
  const int s = kPrintPointSize;
  DocumentBuilder builder;
  // In the order of the fields: alignment, left, first line and right indent. The indents stay in
  // force until addRows replaces the left and first-line ones.
  builder.paragraph = {Alignment::Right, 18 * kTwipsPerPoint, 2 * kTwipsPerPoint, 20 * kTwipsPerPoint};
  builder.character.underline = true;
  // The sizes below follow from s through integer division: 11 gives 17 half-points, 8 gives 12,
  // 14 gives 21 and 10 gives 15.
  builder.character.halfPoints = halfPointsOfPixels(s + 1);
  builder.addLine("");
  builder.character.underline = false;
  builder.character.halfPoints = halfPointsOfPixels(s - 2);
  // Print has its date line at the top, whatever addDateTime says.
  builder.addLine(utf8ToCp1251("Список файлов от ") + printDateTime(context.now));
  builder.addLine("");
  builder.paragraph.alignment = Alignment::Left;
  builder.character.halfPoints = halfPointsOfPixels(s + 4);
  addRows(builder, table, TextForm::Print, context);
  builder.addLine("");
  builder.character.halfPoints = halfPointsOfPixels(s);
  builder.character.underline = true;
  if (context.options.addCaption) builder.addLine(context.options.caption);
  return builder.take();
}

}  // namespace

TextDocument renderTable(const SongTable& table, TextForm form, const TextRenderContext& context) {
  return form == TextForm::Print ? renderForPrint(table, context) : renderForViewOrSave(table, form, context);
}

const TextWidthMeasure& sansSerifDigitWidth() {
  // Static, so the reference stays valid for a TextRenderContext that holds it. All 256 characters
  // get the same width, since only row numbers are measured.
  static const CharAdvanceMeasure measure = [] {
    std::array<int, 256> advances{};
    advances.fill(6);
    return CharAdvanceMeasure(advances);
  }();
  return measure;
}

}  // namespace melvorin
