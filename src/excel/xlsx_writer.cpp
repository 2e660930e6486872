/*
 * Turns a worksheet into an .xlsx archive and hands it to the caller's PieceWriter as it grows.
 * The small parts are constants or short strings, while the sheet is visited twice row by row:
 * once to measure it, once to write it through a buffer. StyleTable ties the sheet to the styles
 * part: it numbers each distinct look when the sheet first uses it, so the styles can be written
 * only after the sheet. The part names, content types and relationship ids must agree with one
 * another across the constants and writeXlsx().
 */
#include "excel/xlsx_writer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "excel/cell_text_xml.h"
#include "excel/excel_call.h"
#include "excel/palette.h"
#include "excel/worksheet.h"
#include "excel/zip_stream_writer.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

constexpr std::string_view kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The number of columns a sheet has in this format; the last width entry must not go past it.
constexpr int kSheetColumns = 16384;

// The default for .xml says only that a part is XML, so the workbook, the sheet and the styles
// each need an override. The names here must match those under which the parts are written, with a
// slash in front.
constexpr std::string_view kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

// The way into the package: readers find the workbook through this relationship, not by its name.
constexpr std::string_view kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The workbook's sheet element refers to rId1, so the id here and the one in writeXlsx() must
// change together. Targets are relative to the xl folder.
constexpr std::string_view kWorkbookRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// Quotes get a second pass because the result stands between double quotes, where a bare one would
// end the attribute.
std::string attributeText(std::string_view cp1251) {
  std::string xml;
  appendCellTextXml(xml, cp1251);
  std::string quoted;
  for (char c : xml) quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
  return quoted;
}

// The width as the file stores it: the characters' width plus the cell padding, in 256ths.
std::string fileWidth(double characters) {
  // From one character up, a character takes 7 pixels and the padding 5; below that, 12 pixels
  // make one character, so both scales meet at 12 pixels. The default 8.43 gives trunc(59.51) + 5
  // = 64 pixels, then trunc(64 / 7 * 256) / 256 = 9.140625. A width of 0 stays 0.
  const double pixels = characters < 1 ? std::trunc(characters * 12 + 0.5) : std::trunc(characters * 7 + 0.5) + 5;
  const double width = std::trunc(pixels / (characters < 1 ? 12.0 : 7.0) * 256) / 256;
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", width);
  return text;
}

// The file's colours have an alpha byte in front, here FF for opaque: 0xFF0000 becomes "FFFF0000".
std::string rgbText(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "FF%06X", rgb & 0xFFFFFFu);
  return text;
}

// The distinct looks of the sheet's cells as the workbook's cell formats, each made on first use.
class StyleTable {
 public:
  StyleTable() { styles_.push_back({}); }  // format 0: the workbook's plain cell

  int of(const CellFormat& look, std::uint8_t borders) {
    // Each property has bits of its own: fill 0 to 7, bold 8, italic 9, alignment 10 to 25, the
    // four border sides 26 to 29, font colour 32 to 63. The unsigned casts keep a negative
    // alignment or colour from spreading its sign over its neighbours. A new property of
    // CellFormat must be added here too, or looks that differ only in it would share one format.
    const std::uint64_t key =
        static_cast<std::uint64_t>(look.fill) | (std::uint64_t{look.bold} << 8) | (std::uint64_t{look.italic} << 9) |
        (static_cast<std::uint64_t>(static_cast<std::uint16_t>(look.alignment)) << 10) |
        (std::uint64_t{borders} << 26) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(look.fontColor)) << 32);
    // The number offered is the position that push_back() fills next, so it holds only if the key
    // is new. Format 0 is not in the map, so even a plain look asked for here gets a number from 1
    // up.
    auto [place, added] = indices_.try_emplace(key, static_cast<int>(styles_.size()));
    if (added) styles_.push_back({look, borders});
    return place->second;
  }

  std::string part() const {
    // The lists start with the entries that format 0 refers to. Spreadsheet programs reserve the
    // first two fills for "none" and "gray125", so the first solid fill becomes number 2.
    std::vector<std::string> fonts = {plainFont()},
                             fills = {"<fill><patternFill patternType=\"none\"/></fill>",
                                      "<fill><patternFill patternType=\"gray125\"/></fill>"},
                             borders = {"<border><left/><right/><top/><bottom/><diagonal/></border>"};
    std::string formats;
    for (std::size_t i = 0; i < styles_.size(); ++i) {
      const Style& style = styles_[i];
      const CellFormat& look = style.look;
      const int font = indexOf(fonts, fontOf(look));
      const int fill = look.fill == 0 ? 0
                                      : indexOf(fills, "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" +
                                                           rgbText(paletteRgb(look.fill)) +
                                                           "\"/><bgColor indexed=\"64\"/></patternFill></fill>");
      // borderOf() must spell a cell without lines exactly like the first list entry, or that look
      // would get a second, equal border. The same holds for fontOf() and plainFont().
      const int border = indexOf(borders, borderOf(style.borders));
      formats += "<xf numFmtId=\"0\" fontId=\"" + std::to_string(font) + "\" fillId=\"" + std::to_string(fill) +
                 "\" borderId=\"" + std::to_string(border) + "\" xfId=\"0\"";
      // Format 0 stays free of the apply flags and of an alignment, so its element closes at once;
      // the others stay open for an alignment child.
      if (i == 0) {
        formats += "/>";
        continue;
      }
      formats += " applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" applyAlignment=\"1\">";
      // A null name stands for the general alignment, which is expressed by leaving the element
      // out.
      if (const char* horizontal = alignmentName(look.alignment))
        formats += std::string("<alignment horizontal=\"") + horizontal + "\"/>";
      formats += "</xf>";
    }
    std::string xml(kXmlHead);
    xml += "<styleSheet xmlns=\"" + std::string(kMain) + "\">";
    appendList(xml, "fonts", fonts);
    appendList(xml, "fills", fills);
    appendList(xml, "borders", borders);
    xml += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    xml += "<cellXfs count=\"" + std::to_string(styles_.size()) + "\">" + formats + "</cellXfs>";
    xml += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    xml += "</styleSheet>";
    return xml;
  }

 private:
  struct Style {
    CellFormat look;
    std::uint8_t borders = 0;
  };

  static const char* alignmentName(std::int32_t alignment) {
    switch (alignment) {
      case xl::kRight:
        return "right";
      case xl::kCenter:
        return "center";
      case xl::kLeft:
        return "left";
      default:
        return nullptr;
    }
  }
  static std::string plainFont() {
    return "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "<scheme val=\"minor\"/></font>";
  }
  static std::string fontOf(const CellFormat& look) {
    if (!look.bold && !look.italic && look.fontColor < 0) return plainFont();
    std::string font = "<font>";
    if (look.bold) font += "<b/>";
    if (look.italic) font += "<i/>";
    font += "<sz val=\"11\"/>";
    font += look.fontColor < 0 ? std::string() : "<color rgb=\"" + rgbText(colorValueRgb(look.fontColor)) + "\"/>";
    return font + "<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>";
  }
  static std::string borderOf(std::uint8_t sides) {
    // Holds the rest of an opening tag whose name side() puts in front, followed by the colour
    // element. Sides 5, top and left, give lines in those two elements and empty ones for right
    // and bottom.
    const std::string line = "style=\"thin\"><color rgb=\"" + rgbText(Worksheet::kBorderRgb) + "\"/>";
    auto side = [&](const char* name, std::uint8_t bit) {
      return sides & bit ? std::string("<") + name + " " + line + "</" + name + ">" : std::string("<") + name + "/>";
    };
    return "<border>" + side("left", kLeftSide) + side("right", kRightSide) + side("top", kTopSide) +
           side("bottom", kBottomSide) + "<diagonal/></border>";
  }
  static int indexOf(std::vector<std::string>& list, const std::string& item) {
    // Entries are compared as finished XML, so looks that differ only in alignment share their
    // font, fill and border. The index returned is the id that the xf entry stores.
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) return static_cast<int>(i);
    list.push_back(item);
    return static_cast<int>(list.size() - 1);
  }
  static void appendList(std::string& xml, const char* name, const std::vector<std::string>& items) {
    xml += std::string("<") + name + " count=\"" + std::to_string(items.size()) + "\">";
    for (const std::string& item : items) xml += item;
    xml += std::string("</") + name + ">";
  }

  // A style's position here is the number that cells carry, so entries are only appended and never
  // reordered.
  std::vector<Style> styles_;
  std::unordered_map<std::uint64_t, int> indices_;
};

// The used area: the cells that hold a text, a look of their own or a line.
struct UsedArea {
  int lastRow = 0;
  int lastColumn = 0;
  // An upper bound of the sheet part's size, for the archive's 64-bit form.
  std::uint64_t partBound = 0;
};

// The column entries already carry the format of every column, so a cell that has just this format
// and nothing else can be left out and still look right. Both passes over the sheet use this test,
// so that the measured area fits the cells written.
bool isWritten(const Worksheet::Cell& cell, const CellFormat& columnFormat) {
  return !cell.text.empty() || cell.borders != 0 || !(cell.format == columnFormat);
}

UsedArea usedArea(const Worksheet& sheet) {
  UsedArea area;
  sheet.forEachRow([&](int row, std::span<const Worksheet::Cell> cells) {
    // Counts 64 bytes for a row, 64 for a written cell and 7 for each byte of its text: a row
    // whose only cell holds 10 bytes adds 64 + 64 + 70 = 198.
    area.partBound += 64;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (!isWritten(cells[c], sheet.defaultFormat())) continue;
      // Rows arrive in ascending order, so the latest one is the last; columns start again in each
      // row and need the maximum.
      area.lastRow = row;
      area.lastColumn = std::max(area.lastColumn, static_cast<int>(c) + 1);
      area.partBound += 64 + 7 * cells[c].text.size();
    }
  });
  return area;
}

void appendCellName(std::string& xml, int row, int column) {
  xml += columnLetters(column);
  xml += std::to_string(row);
}

std::string sheetStart(const Worksheet& sheet, const UsedArea& area, StyleTable& styles) {
  std::string xml(kXmlHead);
  xml += "<worksheet xmlns=\"" + std::string(kMain) +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  xml += "<dimension ref=\"A1";
  // An empty sheet, or one that uses A1 alone, keeps the plain "A1"; otherwise the lower right
  // corner follows, as in "A1:BC12".
  if (area.lastRow > 0 && (area.lastRow > 1 || area.lastColumn > 1)) {
    xml += ":";
    appendCellName(xml, area.lastRow, area.lastColumn);
  }
  xml += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>";
  xml += "<sheetFormatPr defaultRowHeight=\"15\"/><cols>";
  // As the first look asked for in an export, the default format becomes number 1. The column
  // entries refer to it, which is what lets isWritten() skip cells that have it.
  const std::string style = std::to_string(styles.of(sheet.defaultFormat(), 0));
  auto column = [&](int first, int last, double width) {
    // A column of width 0 is marked hidden as well.
    xml += "<col min=\"" + std::to_string(first) + "\" max=\"" + std::to_string(last) + "\" width=\"" +
           fileWidth(width) + "\" style=\"" + style + "\"" + (width <= 0 ? " hidden=\"1\"" : "") +
           " customWidth=\"1\"/>";
  };
  // One entry per column with its final width, then one for every column right of them.
  const int widthColumns = sheet.columnCount();
  for (int c = 1; c <= widthColumns; ++c) column(c, c, sheet.columnWidth(c));
  // With 10 columns this entry spans 11 to 16384. If the sheet reached them all, it would begin
  // past the last column, so it is left out.
  if (widthColumns < kSheetColumns) column(widthColumns + 1, kSheetColumns, sheet.defaultColumnWidth());
  xml += "</cols><sheetData>";
  return xml;
}

constexpr std::string_view kSheetEnd =
    "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/></worksheet>";

void writeSheet(const Worksheet& sheet, ZipStreamWriter& zip, StyleTable& styles) {
  // The dimension stands before the rows and the archive needs to know the part's form when it
  // begins, so the sheet is measured in a pass of its own.
  const UsedArea area = usedArea(sheet);
  // A plain zip entry stores sizes in 32 bits. The switch to the 64-bit form comes 268,435,455
  // bytes before that limit.
  zip.begin("xl/worksheets/sheet1.xml", area.partBound >= 0xF0000000u);
  std::string xml = sheetStart(sheet, area, styles);
  sheet.forEachRow([&](int row, std::span<const Worksheet::Cell> cells) {
    // The visit cannot be stopped, so rows below the used area are just passed over.
    if (row > area.lastRow) return;
    // The row's tag is written before it is known whether a cell follows; if none does, the buffer
    // is cut back to this point.
    const std::size_t rowStart = xml.size();
    bool any = false;
    const std::string number = std::to_string(row);
    xml += "<row r=\"" + number + "\">";
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const Worksheet::Cell& cell = cells[c];
      // Gaps do no harm, since each cell written carries its own name.
      if (!isWritten(cell, sheet.defaultFormat())) continue;
      any = true;
      xml += "<c r=\"";
      xml += columnLetters(static_cast<int>(c) + 1);
      xml += number;
      xml += "\" s=\"";
      // The same look gets the same number again, and a new one is added to the styles part
      // written later.
      xml += std::to_string(styles.of(cell.format, cell.borders));
      if (cell.text.empty()) {
        xml += "\"/>";
        continue;
      }
      // Spaces at either end of a text are kept only where the file says so.
      const bool spaced = std::isspace(static_cast<unsigned char>(cell.text.front())) ||
                          std::isspace(static_cast<unsigned char>(cell.text.back()));
      xml += spaced ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" t=\"inlineStr\"><is><t>";
      appendCellTextXml(xml, cell.text);
      xml += "</t></is></c>";
    }
    if (!any) {
      xml.resize(rowStart);
      return;
    }
    xml += "</row>";
    // Emptied only between rows, so that the cut back to rowStart stays valid. The buffer thus
    // holds little more than 256 KiB plus one row, however long the sheet is.
    if (xml.size() >= 256 * 1024) {
      zip.write(xml);
      xml.clear();
    }
  });
  // What is left in the buffer goes out with the closing tags; for a small sheet that is the whole
  // part, head included.
  xml += kSheetEnd;
  zip.write(xml);
  zip.end();
}

void writePart(ZipStreamWriter& zip, const char* name, std::string_view head, std::string_view body) {
  zip.begin(name);
  zip.write(head);
  zip.write(body);
  zip.end();
}

}  // namespace

void writeXlsx(const Worksheet& sheet, const PieceWriter& out) {
  ZipStreamWriter zip(out);
  StyleTable styles;
  writePart(zip, "[Content_Types].xml", kXmlHead, kContentTypes);
  writePart(zip, "_rels/.rels", kXmlHead, kPackageRelationships);
  // A sheet must have a name in this format, so a nameless one gets a default.
  const std::string name = sheet.name().empty() ? std::string("Sheet1") : sheet.name();
  writePart(zip, "xl/workbook.xml", kXmlHead,
            "<workbook xmlns=\"" + std::string(kMain) +
                "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<bookViews><workbookView/></bookViews><sheets><sheet name=\"" +
                attributeText(name) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  writePart(zip, "xl/_rels/workbook.xml.rels", kXmlHead, kWorkbookRelationships);
  writeSheet(sheet, zip, styles);
  // Comes after the sheet because only then are the looks complete. The head is empty because
  // part() already begins with it.
  writePart(zip, "xl/styles.xml", {}, styles.part());
  zip.finish();
}

}  // namespace melvorin
