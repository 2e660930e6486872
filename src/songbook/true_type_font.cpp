/*
 * Picks the measures, advances, character map and PostScript name out of a TrueType file, so that
 * later lookups read plain arrays. parse() moves the bytes into the result first and makes its
 * reads through a bounds-checked view of them: a table is found through the directory, then its
 * fields are read at fixed offsets. glyph() turns a character into a glyph number, advance() turns
 * that into thousandths of an em, and width() adds these up over a UTF-8 text. Glyph 0 stands for
 * a character without a glyph.
 */
#include "songbook/true_type_font.h"

#include <cstring>
#include <optional>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/utf8.h"

namespace melvorin {

namespace {

constexpr char32_t kPlaneSize = 0x10000;

// Big-endian reads that refuse to leave the file: a damaged font is a failure, never a wild read.
class FontBytes {
 public:
  // Both the bytes and the name are only referred to, so they must outlive the reader and the
  // bytes must not move meanwhile.
  FontBytes(std::string_view bytes, const std::string& sourceName) : bytes_(bytes), sourceName_(sourceName) {}

  std::uint32_t u8(std::size_t at) const { return byte(at); }
  std::uint32_t u16(std::size_t at) const { return byte(at) << 8 | byte(at + 1); }
  // The narrowing to 16 bits brings the sign back: bytes FF 38 read as 65336 and become -200.
  std::int32_t s16(std::size_t at) const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(at))); }
  std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
  std::string_view slice(std::size_t at, std::size_t length) const {
    // The start is checked first, so the subtraction cannot wrap; adding `at` and `length` instead
    // could overflow.
    if (at > bytes_.size() || length > bytes_.size() - at) damaged();
    return bytes_.substr(at, length);
  }
  [[noreturn]] void damaged() const {
    throw Failure::conversion(utf8ToCp1251("Файл шрифта повреждён или не является шрифтом TrueType: ") + sourceName_);
  }

 private:
  std::uint32_t byte(std::size_t at) const {
    if (at >= bytes_.size()) damaged();
    return static_cast<std::uint8_t>(bytes_[at]);
  }
  std::string_view bytes_;
  const std::string& sourceName_;
};

struct TableRecord {
  std::size_t offset = 0;
  std::size_t length = 0;
};

std::optional<TableRecord> findTable(const FontBytes& font, std::string_view tag) {
  // The directory starts at byte 12 with 16 bytes per table: tag, checksum, offset, length. Record
  // 2 is thus at 44, its offset at 52 and its length at 56.
  const std::uint32_t count = font.u16(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
    if (font.slice(record, 4) == tag) {
      const TableRecord table{font.u32(record + 8), font.u32(record + 12)};
      // Called for its check alone: a table that reaches past the end of the file is refused here.
      // Later field reads are checked against the file, not against the table's length.
      font.slice(table.offset, table.length);
      return table;
    }
  }
  return std::nullopt;
}

TableRecord requireTable(const FontBytes& font, std::string_view tag) {
  const std::optional<TableRecord> table = findTable(font, tag);
  if (!table) font.damaged();
  return *table;
}

// Format 4 of the Windows Unicode map (platform 3, encoding 1): the Basic Multilingual Plane.
std::vector<std::uint16_t> readCharacterMap(const FontBytes& font) {
  const TableRecord cmap = requireTable(font, "cmap");
  const std::uint32_t count = font.u16(cmap.offset + 2);
  std::optional<std::size_t> subtable;
  for (std::uint32_t i = 0; i < count && !subtable; ++i) {
    const std::size_t record = cmap.offset + 4 + 8 * static_cast<std::size_t>(i);
    const std::uint32_t platform = font.u16(record);
    const std::uint32_t encoding = font.u16(record + 2);
    const std::size_t at = cmap.offset + font.u32(record + 4);
    // A platform 0 map is accepted as well, and the first one in format 4 wins. The format is read
    // only for a matching platform.
    if (((platform == 3 && encoding == 1) || platform == 0) && font.u16(at) == 4) subtable = at;
  }
  if (!subtable) font.damaged();
  const std::size_t at = *subtable;
  // The file stores twice the segment count. Four parallel arrays of 16-bit values follow, with
  // two padding bytes between the ends and the starts.
  const std::size_t segments = font.u16(at + 6) / 2;
  const std::size_t ends = at + 14;
  const std::size_t starts = ends + 2 * segments + 2;
  const std::size_t deltas = starts + 2 * segments;
  const std::size_t rangeOffsets = deltas + 2 * segments;
  std::vector<std::uint16_t> glyphs(kPlaneSize, 0);
  for (std::size_t s = 0; s < segments; ++s) {
    const std::uint32_t end = font.u16(ends + 2 * s);
    const std::uint32_t start = font.u16(starts + 2 * s);
    const std::uint32_t delta = font.u16(deltas + 2 * s);
    const std::size_t rangeOffsetAt = rangeOffsets + 2 * s;
    const std::uint32_t rangeOffset = font.u16(rangeOffsetAt);
    for (std::uint32_t c = start; c <= end && c < kPlaneSize; ++c) {
      std::uint32_t glyph = 0;
      if (rangeOffset == 0) {
        // The sum wraps at 16 bits, which is how a delta lowers a number: character 0x41 with
        // delta 0xFFE2 gives 0x10023, cut to glyph 0x23.
        glyph = (c + delta) & 0xFFFF;
      } else if (const std::uint32_t index = font.u16(rangeOffsetAt + rangeOffset + 2 * (c - start)); index != 0) {
        glyph = (index + delta) & 0xFFFF;
      }
      glyphs[c] = static_cast<std::uint16_t>(glyph);
    }
  }
  return glyphs;
}

// The PostScript name (name 6), which the PDF uses as the font's name; letters and digits only.
std::string readPostScriptName(const FontBytes& font) {
  std::string name;
  if (const std::optional<TableRecord> table = findTable(font, "name")) {
    const std::uint32_t count = font.u16(table->offset + 2);
    const std::size_t strings = table->offset + font.u16(table->offset + 4);
    // A record whose text has no usable character leaves the name empty, so the search goes on to
    // the next one.
    for (std::uint32_t i = 0; i < count && name.empty(); ++i) {
      const std::size_t record = table->offset + 6 + 12 * static_cast<std::size_t>(i);
      if (font.u16(record + 6) != 6) continue;
      const bool wide = font.u16(record) != 1;  // Macintosh names are single bytes, the others UTF-16
      const std::string_view text = font.slice(strings + font.u16(record + 10), font.u16(record + 8));
      // UTF-16 is big-endian here, so the low byte of each unit is the second: "A" is 00 41 and is
      // read at index 1. The high byte is not looked at.
      for (std::size_t c = wide ? 1 : 0; c < text.size(); c += wide ? 2 : 1) {
        const char letter = text[c];
        if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9') ||
            letter == '-')
          name.push_back(letter);
      }
    }
  }
  return name.empty() ? "EmbeddedFont" : name;
}

}  // namespace

TrueTypeFont TrueTypeFont::parse(std::string bytes, const std::string& sourceName) {
  TrueTypeFont result;
  result.bytes_ = std::move(bytes);
  // The view refers to the string inside `result`, so it is made only after the bytes have been
  // moved there.
  const FontBytes font(result.bytes_, sourceName);
  const std::uint32_t version = font.u32(0);
  if (version != 0x00010000 && version != 0x74727565) font.damaged();  // TrueType outlines only

  const TableRecord head = requireTable(font, "head");
  result.unitsPerEm_ = font.u16(head.offset + 18);
  // This also keeps a zero out of the division below. With 2048 units per em the scale is about
  // 0.488, and an ascent of 1900 units becomes about 927.7.
  if (result.unitsPerEm_ < 16) font.damaged();
  const double scale = 1000.0 / result.unitsPerEm_;
  for (std::size_t i = 0; i < 4; ++i) result.boundingBox_[i] = font.s16(head.offset + 36 + 2 * i) * scale;

  const TableRecord hhea = requireTable(font, "hhea");
  result.ascent_ = font.s16(hhea.offset + 4) * scale;
  result.descent_ = font.s16(hhea.offset + 6) * scale;
  const std::uint32_t metricCount = font.u16(hhea.offset + 34);
  const std::uint32_t glyphCount = font.u16(requireTable(font, "maxp").offset + 4);
  // At least one metric is needed, since the loop below takes `metricCount - 1` as the last entry
  // and zero would wrap.
  if (metricCount == 0 || metricCount > glyphCount) font.damaged();
  const TableRecord hmtx = requireTable(font, "hmtx");
  result.advances_.resize(glyphCount);
  // Entries are 4 bytes: the advance and a side bearing. Glyphs past the last metric share its
  // advance: with 3 metrics and 5 glyphs, glyphs 2, 3 and 4 all use entry 2.
  for (std::uint32_t g = 0; g < glyphCount; ++g)
    result.advances_[g] = static_cast<std::uint16_t>(font.u16(hmtx.offset + 4 * std::min(g, metricCount - 1)));

  result.capHeight_ = result.ascent_;
  // The capital height exists in this table from version 2 on; otherwise the ascent set above
  // stays.
  if (const std::optional<TableRecord> os2 = findTable(font, "OS/2"); os2 && font.u16(os2->offset) >= 2)
    result.capHeight_ = font.s16(os2->offset + 88) * scale;

  result.glyphs_ = readCharacterMap(font);
  // The map may name glyphs the font does not have; they become glyph 0, so that each mapped glyph
  // has an advance.
  for (std::uint16_t& glyph : result.glyphs_)
    if (glyph >= glyphCount) glyph = 0;
  result.postScriptName_ = readPostScriptName(font);
  return result;
}

std::uint16_t TrueTypeFont::glyph(char32_t character) const {
  return character < glyphs_.size() ? glyphs_[character] : 0;
}

double TrueTypeFont::advance(std::uint16_t glyph) const {
  // The advances stay in font units and are scaled here; an unknown glyph number has no width.
  return glyph < advances_.size() ? advances_[glyph] * 1000.0 / unitsPerEm_ : 0;
}

double TrueTypeFont::width(std::string_view utf8Text, double size) const {
  double total = 0;
  for (std::size_t at = 0; at < utf8Text.size();) {
    char32_t c = utf8::kReplacement;
    const std::size_t length = utf8::decode(utf8Text, at, c);
    // A length of 0 means nothing could be decoded: one byte is skipped, so the loop moves on, and
    // the replacement character's width is counted for it.
    at += length == 0 ? 1 : length;
    total += advance(glyph(length == 0 ? utf8::kReplacement : c));
  }
  // Two glyphs of 500 thousandths at 12 points give 1000 * 12 / 1000 = 12 points.
  return total * size / 1000.0;
}

}  // namespace melvorin
