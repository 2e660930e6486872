/*
 * Reads the first worksheet of a BIFF8 workbook into an ImportBlock. readBiffWorkbook() takes the
 * Workbook stream out of the compound file, and BiffReader goes through the workbook's own records
 * first, since cells refer to its shared strings, formats and date mode. readSheet() then starts
 * at the offset found there. Records cuts the stream into records, and Pieces reads a string
 * across the CONTINUE records after it. Damaged, thrown when data is cut short or does not fit,
 * ends the whole reading with an empty result, so a half-filled block is never returned.
 */
#include "excel/biff_workbook.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "excel/compound_file.h"
#include "excel/number_format.h"
#include "platform/cp1251.h"
#include "platform/utf8.h"

namespace melvorin {

namespace {

namespace record {
constexpr std::uint16_t kFormula = 0x0006, kEof = 0x000A, kDateMode = 0x0022, kContinue = 0x003C, kBoundSheet = 0x0085,
                        kMulRk = 0x00BD, kRString = 0x00D6, kXf = 0x00E0, kSst = 0x00FC, kLabelSst = 0x00FD,
                        kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205, kString = 0x0207, kRk = 0x027E,
                        kFormat = 0x041E, kBof = 0x0809;
}

struct Damaged {};

struct Record {
  // `data` is a view into the stream, without the four bytes of type and length before it.
  std::uint16_t type;
  std::string_view data;
};

// The records of a stream from `at`, each checked to lie inside it.
class Records {
 public:
  Records(std::string_view stream, std::size_t at) : stream_(stream), at_(at) {}
  bool next(Record& out) {
    // Fewer than four bytes left count as the end, not as damage; a record that promises more data
    // than there is does throw.
    if (at_ + 4 > stream_.size()) return false;
    const auto type = static_cast<std::uint16_t>(byte(at_) | byte(at_ + 1) << 8);
    const std::size_t length = byte(at_ + 2) | byte(at_ + 3) << 8;
    if (at_ + 4 + length > stream_.size()) throw Damaged{};
    out = {type, stream_.substr(at_ + 4, length)};
    at_ += 4 + length;
    return true;
  }
  // The next record, when it is a CONTINUE, without taking any other.
  bool nextContinue(Record& out) {
    // Looks ahead with a copy, so a record of another type is still there for the caller's next().
    Records look = *this;
    Record peeked{};
    if (!look.next(peeked) || peeked.type != record::kContinue) return false;
    *this = look;
    out = peeked;
    return true;
  }

 private:
  std::size_t byte(std::size_t at) const { return static_cast<unsigned char>(stream_[at]); }
  std::string_view stream_;
  std::size_t at_;
};

// The data of a record and the CONTINUE records after it, read as one. A string whose characters run
// on into the next record starts there again with its flags byte.
class Pieces {
 public:
  explicit Pieces(std::vector<std::string_view> pieces) : pieces_(std::move(pieces)) {}

  // Moves on to the next piece without expecting a flags byte. That suits numbers and skipped
  // data; unicodeString() handles the change itself between characters.
  std::uint8_t u8() {
    while (index_ < pieces_.size() && at_ >= pieces_[index_].size()) nextPiece();
    if (index_ >= pieces_.size()) throw Damaged{};
    return static_cast<std::uint8_t>(pieces_[index_][at_++]);
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
  std::uint32_t u32() { return u16() | static_cast<std::uint32_t>(u16()) << 16; }
  void skip(std::size_t count) {
    for (; count > 0; --count) u8();
  }

  // A BIFF8 string: `length` characters after its flags byte, then its formatting runs and its
  // phonetic text, which are not the cell's text.
  std::string unicodeString(std::size_t length) {
    std::uint8_t flags = u8();
    // The two counts stand before the characters, while the data they count comes after them, so
    // both are kept until the end.
    const std::size_t runs = flags & 0x08 ? u16() : 0;
    const std::size_t phonetic = flags & 0x04 ? u32() : 0;
    std::string utf8;
    for (std::size_t done = 0; done < length;) {
      if (index_ >= pieces_.size()) throw Damaged{};
      if (at_ >= pieces_[index_].size()) {
        nextPiece();
        if (index_ >= pieces_.size()) throw Damaged{};
        // The next record may change between one and two bytes per character in mid-string, so its
        // flags replace the old ones; the counts taken above still hold.
        flags = static_cast<std::uint8_t>(pieces_[index_][at_++]);
        continue;
      }
      // Without flag 0x01 a character is stored as the low byte of a UTF-16 unit whose high byte
      // is zero.
      const std::uint16_t unit = flags & 0x01 ? u16() : u8();
      ++done;
      // Characters outside the basic plane take two units, and both count towards `length`.
      if (unit >= 0xD800 && unit < 0xDC00 && done < length && (flags & 0x01)) {
        const std::uint16_t low = u16();
        ++done;
        utf8::append(utf8, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00u));
      } else {
        utf8::append(utf8, unit);
      }
    }
    // What follows the text must be passed over, or the next string of a shared table would start
    // in the wrong place. Two runs and 10 bytes of phonetic text make 18 bytes.
    skip(runs * 4 + phonetic);
    return utf8ToCp1251(utf8);
  }

 private:
  void nextPiece() {
    ++index_;
    at_ = 0;
  }
  std::vector<std::string_view> pieces_;
  std::size_t index_ = 0;
  std::size_t at_ = 0;
};

// Reads at a fixed offset in one record, where Pieces reads on in order; a record too short for
// the field throws.
std::uint16_t u16(std::string_view data, std::size_t at) {
  if (at + 2 > data.size()) throw Damaged{};
  return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1])
                                                                               << 8);
}
std::uint32_t u32(std::string_view data, std::size_t at) {
  return u16(data, at) | std::uint32_t{u16(data, at + 2)} << 16;
}
double f64(std::string_view data, std::size_t at) {
  if (at + 8 > data.size()) throw Damaged{};
  std::uint64_t bits = 0;
  // Put together from the last byte down, as the file is little-endian, so the result does not
  // depend on the machine's byte order.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// An RK number: 30 bits of an integer or of a double's top, perhaps in hundredths.
double rkNumber(std::uint32_t rk) {
  double value = 0;
  if (rk & 0x02) {
    // The signed shift drops the two flag bits and keeps the sign. 49383 is 12345 * 4 + 3, so it
    // gives 12345, and then 123.45 because bit 0 is set too.
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    // The 30 bits become the top of the double, and its lower 34 bits are zero.
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 0x01 ? value / 100 : value;
}

std::string errorText(std::uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    default:
      return "#N/A";
  }
}

class BiffReader {
 public:
  explicit BiffReader(std::string_view stream) : stream_(stream) {}

  ImportBlock read() {
    Records records(stream_, 0);
    Record bof{};
    if (!records.next(bof) || bof.type != record::kBof) throw Damaged{};
    // Strings are read below in the BIFF8 layout, so no other version is accepted.
    if (u16(bof.data, 0) != 0x0600) throw Damaged{};
    std::optional<std::uint32_t> sheet;
    for (Record r{}; records.next(r) && r.type != record::kEof;) {
      switch (r.type) {
        case record::kDateMode:
          date1904_ = u16(r.data, 0) == 1;
          break;
        case record::kFormat:
          readFormat(r.data);
          break;
        case record::kXf:
          // Cells name their style by its position among these records, so each one is added, date
          // or not.
          xfFormats_.push_back(u16(r.data, 2));
          break;
        case record::kSst:
          readSharedStrings(r, records);
          break;
        case record::kBoundSheet:
          // Takes the first entry whose type byte is 0, a worksheet, and passes over charts and
          // macro sheets. The offset counts from the start of the stream.
          if (!sheet && r.data.size() >= 6 && static_cast<unsigned char>(r.data[5]) == 0) sheet = u32(r.data, 0);
          break;
      }
    }
    if (!sheet) throw Damaged{};
    return readSheet(*sheet);
  }

 private:
  // A string that stands alone in a record, after its 16-bit length.
  static std::string recordString(std::string_view data, std::size_t at, std::vector<std::string_view> more = {}) {
    const std::size_t length = u16(data, at);
    // The length is in the first record only, so its remaining data goes in front of the CONTINUE
    // data.
    more.insert(more.begin(), data.substr(at + 2));
    return Pieces(std::move(more)).unicodeString(length);
  }

  // Only whether the format shows a date is kept, under the number that the styles use.
  void readFormat(std::string_view data) { customFormats_[u16(data, 0)] = isDateFormatCode(recordString(data, 2)); }

  void readSharedStrings(const Record& sst, Records& records) {
    std::vector<std::string_view> pieces = {sst.data};
    for (Record more{}; records.nextContinue(more);) pieces.push_back(more.data);
    Pieces table(std::move(pieces));
    // The first number counts the uses of strings in the workbook; the second, read next, is how
    // many the table holds.
    table.u32();
    const std::uint32_t count = table.u32();
    // The order is kept, since cells refer to strings by position. A count larger than the data
    // throws when the pieces run out.
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t length = table.u16();
      strings_.push_back(table.unicodeString(length));
    }
  }

  bool isDateStyle(std::uint16_t xf) const {
    if (xf >= xfFormats_.size()) return false;
    const int format = xfFormats_[xf];
    const auto custom = customFormats_.find(format);
    // A format defined in the file wins over the built-in meaning of its number.
    return custom != customFormats_.end() ? custom->second : isBuiltInDateFormat(format);
  }

  CellValue number(double value, std::uint16_t xf) const {
    if (!isDateStyle(xf)) return {CellValue::Kind::Number, {}, value};
    // Dates of a workbook that counts from 1904 are moved to the 1900 count, so the block holds
    // one kind.
    return {CellValue::Kind::Date, {}, date1904_ ? value + kDays1904To1900 : value};
  }

  void store(ImportBlock& block, std::uint32_t row, std::uint32_t column, CellValue value) {
    // Empty values leave before extendTo(), so they do not make the block larger.
    if (value.kind == CellValue::Kind::Empty || (value.kind == CellValue::Kind::Text && value.text.empty())) return;
    if (column >= ImportBlock::kColumns) {
      // A cell too far to the right loses its value, but its column is still passed on to
      // extendTo(), with no rows.
      block.extendTo(0, static_cast<int>(column) + 1);
      return;
    }
    // Rows and columns count from 0 in the file, hence the added 1.
    block.extendTo(static_cast<int>(row) + 1, static_cast<int>(column) + 1);
    block.addRow(static_cast<int>(row) + 1)[column] = std::move(value);
  }

  ImportBlock readSheet(std::uint32_t offset) {
    ImportBlock block;
    Records records(stream_, offset);
    Record bof{};
    if (!records.next(bof) || bof.type != record::kBof) throw Damaged{};
    // The row and column of a formula whose text follows in a STRING record.
    bool textFollows = false;
    std::uint32_t textRow = 0, textColumn = 0;
    // The sheet ends at its EOF record or, failing that, at the end of the stream.
    for (Record r{}; records.next(r) && r.type != record::kEof;) {
      const std::string_view d = r.data;
      switch (r.type) {
        case record::kLabelSst: {
          // Single-cell records start with row, column and style at 0, 2 and 4, so the value is at
          // 6; here it is a position in the shared strings.
          const std::uint32_t index = u32(d, 6);
          if (index >= strings_.size()) throw Damaged{};
          store(block, u16(d, 0), u16(d, 2), {CellValue::Kind::Text, strings_[index], 0});
          break;
        }
        case record::kLabel:
        case record::kRString: {
          std::vector<std::string_view> more;
          for (Record next{}; records.nextContinue(next);) more.push_back(next.data);
          store(block, u16(d, 0), u16(d, 2), {CellValue::Kind::Text, recordString(d, 6, std::move(more)), 0});
          break;
        }
        case record::kNumber:
          store(block, u16(d, 0), u16(d, 2), number(f64(d, 6), u16(d, 4)));
          break;
        case record::kRk:
          store(block, u16(d, 0), u16(d, 2), number(rkNumber(u32(d, 6)), u16(d, 4)));
          break;
        case record::kMulRk: {
          const std::uint32_t row = u16(d, 0);
          std::uint32_t column = u16(d, 2);
          // Each cell takes 6 bytes, a style and an RK number, and the record's last 2 bytes are
          // not a cell. With 18 bytes, cells are read at 4 and 10, and 16 is refused.
          for (std::size_t at = 4; at + 6 + 2 <= d.size(); at += 6, ++column)
            store(block, row, column, number(rkNumber(u32(d, at + 2)), u16(d, at)));
          break;
        }
        case record::kBoolErr: {
          if (d.size() < 8) throw Damaged{};
          const auto value = static_cast<std::uint8_t>(d[6]);
          // Byte 7 tells an error code from a truth value in byte 6.
          store(block, u16(d, 0), u16(d, 2),
                d[7] ? CellValue{CellValue::Kind::Text, errorText(value), 0}
                     : CellValue{CellValue::Kind::Boolean, {}, value ? 1.0 : 0.0});
          break;
        }
        case record::kFormula: {
          const std::uint32_t row = u16(d, 0), column = u16(d, 2);
          // A result whose top 16 bits are all set is not a number but a marker, with its kind in
          // byte 6. Reading offset 12 also makes sure that bytes 6 and 8 exist.
          if (u16(d, 12) != 0xFFFF) {
            store(block, row, column, number(f64(d, 6), u16(d, 4)));
            break;
          }
          const auto kind = static_cast<std::uint8_t>(d[6]);
          const auto value = static_cast<std::uint8_t>(d[8]);
          // The text itself comes in a later STRING record, which does not say which cell it
          // belongs to, so the place is remembered. A kind not handled here stores nothing.
          if (kind == 0) textFollows = true, textRow = row, textColumn = column;
          if (kind == 1) store(block, row, column, {CellValue::Kind::Boolean, {}, value ? 1.0 : 0.0});
          if (kind == 2) store(block, row, column, {CellValue::Kind::Text, errorText(value), 0});
          break;
        }
        case record::kString: {
          // Without a formula waiting for it, the text has no cell to go to.
          if (!textFollows) break;
          std::vector<std::string_view> more;
          for (Record next{}; records.nextContinue(next);) more.push_back(next.data);
          store(block, textRow, textColumn, {CellValue::Kind::Text, recordString(d, 0, std::move(more)), 0});
          textFollows = false;
          break;
        }
      }
    }
    return block;
  }

  std::string_view stream_;
  bool date1904_ = false;
  std::vector<std::uint16_t> xfFormats_;
  std::unordered_map<int, bool> customFormats_;
  std::vector<std::string> strings_;
};

}  // namespace

std::optional<ImportBlock> readBiffWorkbook(std::string_view file) {
  // BiffReader keeps only a view of the stream, so this copy must live until read() returns.
  const std::optional<std::string> stream = compoundFileStream(file, "Workbook");
  if (!stream) return std::nullopt;
  try {
    return BiffReader(*stream).read();
  } catch (const Damaged&) {
    return std::nullopt;
  }
}

}  // namespace melvorin
