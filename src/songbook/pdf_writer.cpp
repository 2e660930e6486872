/*
 * Turns laid-out pages into the bytes of a PDF file. writePdf first reserves numbers for objects
 * that others refer to before their bodies exist. It then writes the pages' texts as glyph codes,
 * collecting the glyphs used from each face, and writes the fonts last, since their width lists
 * and Unicode maps are made from those collections. PdfObjects keeps the bodies by number and
 * finally joins them, noting the byte offset of each for the cross-reference table.
 */
#include "songbook/pdf_writer.h"

#include <zlib.h>

#include <cstdio>
#include <map>
#include <stdexcept>

#include "platform/utf8.h"

namespace melvorin {

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Glyph codes and UTF-16 units are read as exactly four digits, so 0x41 gives "0041" and the mask
// drops higher bits.
std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

std::string deflated(const std::string& bytes) {
  // compressBound gives the worst-case size, so the output always has room. compress2 then
  // replaces size with the real length, to which the string is cut.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  out.resize(size);
  return out;
}

// A UTF-8 text as a PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
std::string textString(const std::string& utf8Text) {
  std::string out = "<FEFF";
  for (std::size_t at = 0; at < utf8Text.size();) {
    char32_t c = utf8::kReplacement;
    const std::size_t length = utf8::decode(utf8Text, at, c);
    // A length of zero would leave the loop on the same byte for ever, so one byte is skipped and
    // the replacement character stands for it.
    at += length == 0 ? 1 : length;
    if (length == 0) c = utf8::kReplacement;
    if (c >= 0x10000) {
      // Characters past U+FFFF take a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
      // and lower ten bits 0x200 give D83D DE00.
      c -= 0x10000;
      out += hex4(0xD800 + static_cast<unsigned>(c >> 10)) + hex4(0xDC00 + static_cast<unsigned>(c & 0x3FF));
    } else {
      out += hex4(static_cast<unsigned>(c));
    }
  }
  return out + ">";
}

// The glyphs a font set, with the first character each one stood for.
using UsedGlyphs = std::map<std::uint16_t, char32_t>;

// The objects of a PDF file, numbered from 1 in the order they are reserved.
class PdfObjects {
 public:
  // The size after the append is the new number, so the first object is 1 and its body sits at
  // index 0. The body stays empty until set fills it.
  int reserve() {
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size());
  }
  void set(int object, std::string body) { bodies_[static_cast<std::size_t>(object - 1)] = std::move(body); }
  int add(std::string body) {
    const int object = reserve();
    set(object, std::move(body));
    return object;
  }
  int addStream(const std::string& dictionary, const std::string& bytes) {
    const std::string packed = deflated(bytes);
    // The length counts the packed bytes alone, without the line break before "endstream".
    return add("<< " + dictionary + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) + " >>\nstream\n" +
               packed + "\nendstream");
  }

  std::string file(int catalog, int info) const {
    // The bytes above 127 in the second line tell programs that the file is binary. Being part of
    // the output, the header also counts in the offsets below.
    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // Entry 0 is the head of the free list and has no body here, hence one entry more than there
    // are objects.
    out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
      char line[24];
      // Readers find an entry by its position, so each must be exactly 20 bytes: ten digits, a
      // space, five digits, a space, "n", a space and the line feed.
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " + std::to_string(catalog) +
           " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  std::vector<std::string> bodies_;
};

std::string toUnicodeMap(const UsedGlyphs& used) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // At most 100 entries a block.
  for (auto it = used.begin(); it != used.end();) {
    // The count stands before the entries, so a block is gathered first: 250 glyphs give blocks of
    // 100, 100 and 50.
    std::string block;
    int count = 0;
    for (; it != used.end() && count < 100; ++it, ++count) {
      const char32_t c = it->second;
      const std::string unicode = c >= 0x10000 ? hex4(0xD800 + static_cast<unsigned>((c - 0x10000) >> 10)) +
                                                     hex4(0xDC00 + static_cast<unsigned>((c - 0x10000) & 0x3FF))
                                               : hex4(static_cast<unsigned>(c));
      block += "<" + hex4(it->first) + "> <" + unicode + ">\n";
    }
    map += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// A composite font with identity glyph codes: what a PDF needs to embed a TrueType font whole.
void writeFont(PdfObjects& objects, int fontObject, const TrueTypeFont& font, const UsedGlyphs& used) {
  // /Length1 is the size of the font before compression, while addStream adds the packed size as
  // /Length.
  const int file = objects.addStream("/Length1 " + std::to_string(font.bytes().size()), font.bytes());
  const std::array<double, 4>& box = font.boundingBox();
  const int descriptor = objects.add(
      "<< /Type /FontDescriptor /FontName /" + font.postScriptName() + " /Flags 32 /FontBBox [" + number(box[0]) + " " +
      number(box[1]) + " " + number(box[2]) + " " + number(box[3]) + "] /ItalicAngle 0 /Ascent " +
      number(font.ascent()) + " /Descent " + number(font.descent()) + " /CapHeight " + number(font.capHeight()) +
      " /StemV 80 /FontFile2 " + std::to_string(file) + " 0 R >>");
  // Each used glyph gets a list of its own, its code followed by one width in brackets, so the
  // codes need not be consecutive.
  std::string widths;
  for (const auto& [glyph, character] : used)
    widths += std::to_string(glyph) + " [" + number(font.advance(glyph)) + "] ";
  const int cidFont = objects.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font.postScriptName() +
                                  " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                  " /FontDescriptor " +
                                  std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W [" + widths + "] >>");
  const int toUnicode = objects.addStream("", toUnicodeMap(used));
  objects.set(fontObject, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.postScriptName() +
                              " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) +
                              " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
}

// A text as the glyph codes of `font`, noting each glyph used.
std::string glyphCodes(const std::string& utf8Text, const TrueTypeFont& font, UsedGlyphs& used) {
  std::string codes = "<";
  for (std::size_t at = 0; at < utf8Text.size();) {
    char32_t c = utf8::kReplacement;
    const std::size_t length = utf8::decode(utf8Text, at, c);
    at += length == 0 ? 1 : length;
    if (length == 0) c = utf8::kReplacement;
    const std::uint16_t glyph = font.glyph(c);
    // emplace keeps an existing entry, so when two characters share a glyph, both are copied from
    // the PDF as the one met first.
    used.emplace(glyph, c);
    codes += hex4(glyph);
  }
  return codes + ">";
}

}  // namespace

std::string writePdf(const std::vector<SongbookPage>& pages, const PageGeometry& geometry, const BookFonts& fonts,
                     const std::string& titleUtf8) {
  PdfObjects objects;
  // The pages name the tree and both fonts, and the tree in turn lists the pages, so these numbers
  // must be known before any page is written. Their bodies are set at the end.
  const int catalog = objects.reserve();
  const int pageTree = objects.reserve();
  const int regularFont = objects.reserve();
  const int boldFont = objects.reserve();
  UsedGlyphs usedRegular;
  UsedGlyphs usedBold;
  std::string kids;
  const std::string mediaBox = "[0 0 " + number(geometry.width) + " " + number(geometry.height) + "]";
  for (const SongbookPage& page : pages) {
    std::string content;
    for (const PlacedText& text : page.texts) {
      const bool bold = text.bold;
      // Baselines are measured down from the top of the page, but PDF counts up from the bottom:
      // on a page 842 points high, a baseline at 72 is written as 770.
      content += std::string("BT /") + (bold ? "F2 " : "F1 ") + number(text.size) + " Tf 1 0 0 1 " + number(text.x) +
                 " " + number(geometry.height - text.baseline) + " Tm " +
                 glyphCodes(text.utf8, bold ? fonts.bold : fonts.regular, bold ? usedBold : usedRegular) + " Tj ET\n";
    }
    const int stream = objects.addStream("", content);
    const int pageObject =
        objects.add("<< /Type /Page /Parent " + std::to_string(pageTree) + " 0 R /MediaBox " + mediaBox +
                    " /Resources << /Font << /F1 " + std::to_string(regularFont) + " 0 R /F2 " +
                    std::to_string(boldFont) + " 0 R >> >> /Contents " + std::to_string(stream) + " 0 R >>");
    kids += std::to_string(pageObject) + " 0 R ";
  }
  objects.set(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  objects.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pageTree) + " 0 R >>");
  // Both faces are written even if no text used one of them, because every page's resources refer
  // to both. The unused face then has an empty width list and character map.
  writeFont(objects, regularFont, fonts.regular, usedRegular);
  writeFont(objects, boldFont, fonts.bold, usedBold);
  const int info = objects.add("<< /Title " + textString(titleUtf8) + " /Producer (Melvorin) >>");
  return objects.file(catalog, info);
}

}  // namespace melvorin
