// The .xlsx reader: the zip container through libzip, its XML parts through the scanner. Only what the table
// needs is read: the first sheet's cells of columns A to J, shared and inline strings, numbers, truth
// values, and the number formats that make a number a date.
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "excel/cell_text_xml.h"
#include "excel/number_format.h"
#include "excel/read_ahead_source.h"
#include "excel/workbook_reader.h"
#include "excel/xml_scanner.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

// zip_discard() closes the archive without writing anything back, which suits an archive that
// read() opens read-only.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Closes a part when parse() returns or throws, while read() still holds the archive it belongs
// to.
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Being noreturn, it lets callers carry on after a failed check without a return of their own, as
// parse() does after a null file.
[[noreturn]] void damaged(const std::string& path) { throw Failure::conversion(notAWorkbookMessage(path)); }

// The value of the attribute of that local name, if the tag has it.
std::optional<std::string_view> attribute(std::span<const XmlHandler::Attribute> attributes, std::string_view wanted) {
  // The result is a view of the attribute's value, not a copy. A caller that needs it after its
  // handler returns copies it, as firstSheetPart() does with the relation id.
  for (const auto& [name, value] : attributes)
    if (name == wanted) return value;
  return std::nullopt;
}

// The leading decimal number of a text, 0 when it has none.
int leadingNumber(std::string_view text) {
  // from_chars() leaves the number untouched when it finds no digits or the value does not fit, so
  // both give 0. "12abc" gives 12 and "-3" gives -3, so callers check the range themselves.
  int number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// One part of the archive as the scanner reads it; the bytes of all parts count against one bound.
class PartSource : public XmlSource {
 public:
  // Holds references only: the path and the remaining byte count belong to the PartParser's side
  // and must outlive the source. Taking bytes off here also lowers what later parts may use.
  PartSource(zip_file_t* file, const std::string& path, zip_uint64_t& left) : file_(file), path_(path), left_(left) {}

  std::size_t read(char* into, std::size_t size) override {
    const zip_int64_t got = zip_fread(file_, into, size);
    // The sign is tested before the cast, since zip_fread() reports an error as -1. The bound is
    // compared before the subtraction, so the unsigned count cannot wrap: with 100 bytes left, a
    // read of 100 passes and leaves 0, and one of 101 fails.
    if (got < 0 || static_cast<zip_uint64_t>(got) > left_) damaged(path_);
    left_ -= static_cast<zip_uint64_t>(got);
    return static_cast<std::size_t>(got);
  }

 private:
  zip_file_t* file_;
  const std::string& path_;
  zip_uint64_t& left_;
};

// Streams one part of the archive after another through the scanner.
class PartParser {
  // Stands in for the end or text handler that a caller leaves out; firstSheetPart() passes a
  // start handler alone.
  struct Ignore {
    void operator()(std::string_view) const {}
  };

 public:
  PartParser(zip_t* archive, const std::string& path, zip_uint64_t bound)
      : archive_(archive), path_(path), left_(bound) {}

  // The callables take what XmlHandler's calls take. False when the part is absent.
  template <class Start, class End = Ignore, class Text = Ignore>
  bool parse(const char* part, Start start, End end = {}, Text text = {}) {
    // An absent part is not an error here, because only the caller knows whether it can do without
    // it: a workbook without styles or shared strings is still read, one without its sheet is not.
    const zip_int64_t index = zip_name_locate(archive_, part, 0);
    if (index < 0) return false;
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
    // A part that the archive lists but cannot open counts as damage, unlike one that is absent.
    if (!file) damaged(path_);
    PartSource source(file.get(), path_, left_);
    // The adapter refers to parse()'s own copies of the callables, which live until the scan is
    // over.
    Handlers<Start, End, Text> handlers(start, end, text);
    bool wellFormed = false;
    if (isLarge(static_cast<zip_uint64_t>(index))) {
      // Declared in this inner block so that it is gone before the source and the file that it
      // draws from.
      ReadAheadSource inflated(source);
      wellFormed = scanXml(inflated, handlers);
    } else {
      wellFormed = scanXml(source, handlers);
    }
    if (!wellFormed) damaged(path_);
    return true;
  }

 private:
  // A part that the archive says is small is read on this thread: a thread of its own would cost more
  // than it saves. What the archive says only picks the way; the bound counts the bytes read.
  bool isLarge(zip_uint64_t index) const {
    // A size that libzip cannot tell makes the part count as small. So does one of exactly
    // 1,048,576 bytes, as the comparison is strict.
    zip_stat_t stat;
    return zip_stat_index(archive_, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size > kLargePart;
  }
  static constexpr zip_uint64_t kLargePart = 1 << 20;

  // Passes the scanner's virtual calls on to the three callables, whatever their types, so that
  // each reading method can keep its state in local variables captured by lambdas.
  template <class Start, class End, class Text>
  class Handlers : public XmlHandler {
   public:
    Handlers(Start& start, End& end, Text& text) : start_(start), end_(end), text_(text) {}
    void start(std::string_view name, std::span<const Attribute> attributes) override { start_(name, attributes); }
    void end(std::string_view name) override { end_(name); }
    void text(std::string_view utf8) override { text_(utf8); }

   private:
    Start& start_;
    End& end_;
    Text& text_;
  };

  zip_t* archive_;
  const std::string& path_;
  zip_uint64_t left_;  // of the bound, for the parts still to come
};

// "BC12" → row 12, column 55; false when it is not a cell name.
bool parseCellName(std::string_view name, int& row, int& column) {
  // The letters are digits of base 26 with A as 1: for "BC", B gives 2 and C gives 2 * 26 + 3 =
  // 55. Testing the limit inside the loop stops a long run of letters before the number can
  // overflow; the row below works the same way.
  column = 0;
  const char* p = name.data();
  const char* const e = p + name.size();
  for (; p < e && *p >= 'A' && *p <= 'Z'; ++p) {
    column = column * 26 + (*p - 'A' + 1);
    if (column > 16384) return false;
  }
  // Refuses names without letters, without digits, or with a leading zero such as "A0". The row
  // and column may already have changed when the answer is false.
  if (p == name.data() || p == e || *p < '1' || *p > '9') return false;
  row = 0;
  for (; p < e && *p >= '0' && *p <= '9'; ++p) {
    row = row * 10 + (*p - '0');
    if (row > 1048576) return false;
  }
  return p == e;
}

bool parseNumber(const std::string& text, double& number) {
  // The whole text must be a number: strtod() stops at the first character it cannot use, and the
  // end pointer must then stand at the terminator. "1.5E3" gives 1500, "12x" is refused.
  if (text.empty()) return false;
  char* end = nullptr;
  number = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

// Relationship targets are relative to the workbook's folder unless they begin with a slash, while
// names in the archive have no leading slash. Both "worksheets/sheet1.xml" and
// "/xl/worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml".
std::string partPath(std::string target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

// Reads one workbook and is then done with: the string pool and the date styles only grow, so a
// second read() would number its strings and styles after the first one's.
class XlsxReader {
 public:
  XlsxReader(const std::string& path, zip_uint64_t bound) : path_(path), bound_(bound) {}

  ImportBlock read() {
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path_.c_str(), ZIP_RDONLY, &error));
    if (!archive) {
      // These libzip errors come from the system, so errno says why and is taken before another
      // call can change it. Other errors mean that the file is no usable archive.
      if (error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT) throw Failure::system(errno, path_);
      damaged(path_);
    }
    PartParser parts(archive.get(), path_, bound_);
    const std::string sheet = firstSheetPart(parts);
    // Styles and shared strings come before the sheet because storeCell() resolves each cell as
    // soon as its tag ends. Their results are ignored: both parts may be absent.
    readStyles(parts);
    readSharedStrings(parts);
    ImportBlock block;
    if (!readSheet(parts, sheet, block)) damaged(path_);
    return block;
  }

 private:
  std::string firstSheetPart(PartParser& parts) {
    std::string relation;
    // Goes from the first sheet that has a relation id to the part behind it: r:id="rId3" is
    // looked up as the Relationship with Id "rId3", whose Target names the part. Attributes are
    // matched by local name, so "id" finds r:id and not sheetId.
    if (!parts.parse("xl/workbook.xml",
                     [&relation, this](std::string_view name, std::span<const XmlHandler::Attribute> attributes) {
                       if (name == "workbookPr")
                         if (const auto system = attribute(attributes, "date1904"))
                           date1904_ = *system == "1" || *system == "true";
                       if (name == "sheet" && relation.empty())
                         if (const auto id = attribute(attributes, "id")) relation = *id;
                     }) ||
        relation.empty())
      damaged(path_);
    std::string target;
    parts.parse("xl/_rels/workbook.xml.rels",
                [&](std::string_view name, std::span<const XmlHandler::Attribute> attributes) {
                  const auto id = attribute(attributes, "Id");
                  const auto where = attribute(attributes, "Target");
                  if (name == "Relationship" && id && where && relation == *id) target = *where;
                });
    if (target.empty()) damaged(path_);
    return partPath(target);
  }

  void readStyles(PartParser& parts) {
    // Number formats stand before the cell formats in the styles part, so this map is complete
    // when the xf entries look up their ids.
    std::unordered_map<int, bool> customDates;
    bool inCellFormats = false;
    parts.parse(
        "xl/styles.xml",
        [&](std::string_view name, std::span<const XmlHandler::Attribute> attributes) {
          if (name == "numFmt") {
            const auto id = attribute(attributes, "numFmtId");
            const auto code = attribute(attributes, "formatCode");
            if (id && code) customDates[leadingNumber(*id)] = isDateFormatCode(*code);
          } else if (name == "cellXfs") {
            // The styles part has xf entries in cellStyleXfs too. A cell's style number counts
            // only those inside cellXfs, so the others must not get into dateStyles_.
            inCellFormats = true;
          } else if (name == "xf" && inCellFormats) {
            const auto id = attribute(attributes, "numFmtId");
            const int format = id ? leadingNumber(*id) : 0;
            const auto custom = customDates.find(format);
            // One entry per xf, date or not, keeps the index equal to the style number. A format
            // code from the file wins over the built-in meaning of the same id.
            dateStyles_.push_back(custom != customDates.end() ? custom->second : isBuiltInDateFormat(format));
          }
        },
        [&](std::string_view name) {
          if (name == "cellXfs") inCellFormats = false;
        });
  }

  void readSharedStrings(PartParser& parts) {
    // A string can consist of several formatted runs, whose t texts are joined here. Texts inside
    // rPh are pronunciation hints and are left out.
    std::string current;
    bool inText = false;
    int phonetic = 0;
    parts.parse(
        "xl/sharedStrings.xml",
        [&](std::string_view name, std::span<const XmlHandler::Attribute>) {
          if (name == "si") current.clear();
          if (name == "rPh") ++phonetic;
          if (name == "t" && phonetic == 0) inText = true;
        },
        [&](std::string_view name) {
          if (name == "t") inText = false;
          if (name == "rPh") --phonetic;
          if (name == "si") {
            decodeCellTextEscapes(current);
            stringPool_ += utf8ToCp1251(current);
            // An empty string needs its entry too, or later indexes would shift: "ab", "" and "c"
            // give the ends 2, 2 and 3.
            stringEnds_.push_back(stringPool_.size());
          }
        },
        [&](std::string_view text) {
          if (inText) current += text;
        });
  }

  bool readSheet(PartParser& parts, const std::string& sheet, ImportBlock& block) {
    // Row 0 means that no row has begun. The next numbers place rows and cells that carry no
    // reference: they follow the one before.
    int row = 0, column = 0, nextRow = 1, nextColumn = 1;
    bool inValue = false, inCell = false;
    int phonetic = 0;
    return parts.parse(
        sheet.c_str(),
        [&](std::string_view name, std::span<const XmlHandler::Attribute> attributes) {
          if (name == "row") {
            const auto number = attribute(attributes, "r");
            row = number ? leadingNumber(*number) : nextRow;
            if (row < 1 || row > 1048576) damaged(path_);
            nextRow = row + 1;
            nextColumn = 1;
          } else if (name == "c") {
            const auto reference = attribute(attributes, "r");
            int cellRow = row;
            // Without a reference the comma expression takes the next column and yields false, so
            // only a reference that fails to parse counts as damage. After C4, a cell without one
            // lands in column 4.
            if (reference ? !parseCellName(*reference, cellRow, column) : (column = nextColumn, false)) damaged(path_);
            // A cell must name the row that it stands in; only where no row has begun does its own
            // name decide.
            if (cellRow != row && row != 0) damaged(path_);
            row = cellRow;
            nextColumn = column + 1;
            type = attribute(attributes, "t").value_or("n");
            const auto s = attribute(attributes, "s");
            style = s ? leadingNumber(*s) : 0;
            content.clear();
            inCell = true;
          } else if (name == "rPh") {
            ++phonetic;
          } else if ((name == "v" || name == "t") && inCell && phonetic == 0) {
            // A v holds a stored value, a t a run of inline text. A formula's own text lies in
            // neither and is passed over, so its stored result counts.
            inValue = true;
          }
        },
        [&](std::string_view name) {
          if (name == "v" || name == "t") inValue = false;
          if (name == "rPh") --phonetic;
          if (name == "c" && inCell) {
            inCell = false;
            storeCell(block, row, column);
          }
        },
        [&](std::string_view text) {
          if (inValue) content += text;
        });
  }

  void storeCell(ImportBlock& block, int row, int column) {
    CellValue value = cellValue();
    if (value.kind == CellValue::Kind::Empty) return;
    // A value right of the block's columns is not kept; only its column is reported, with 0 for
    // the row.
    if (column > ImportBlock::kColumns) {
      block.extendTo(0, column);
      return;
    }
    block.extendTo(row, column);
    block.addRow(row)[static_cast<std::size_t>(column - 1)] = std::move(value);
  }

  CellValue cellValue() {
    CellValue value;
    if (type == "s") {
      double index = 0;
      if (!parseNumber(content, index) || index < 0 || index >= static_cast<double>(stringEnds_.size())) damaged(path_);
      const auto i = static_cast<std::size_t>(index);
      // A string begins where the one before it ends: with the ends 2, 2 and 3, index 2 is the one
      // byte from 2 to 3.
      const std::size_t begin = i == 0 ? 0 : stringEnds_[i - 1];
      value.kind = CellValue::Kind::Text;
      value.text = stringPool_.substr(begin, stringEnds_[i] - begin);
    } else if (type == "inlineStr" || type == "str" || type == "e") {
      value.kind = content.empty() ? CellValue::Kind::Empty : CellValue::Kind::Text;
      if (type != "e") decodeCellTextEscapes(content);
      value.text = utf8ToCp1251(content);
    } else if (type == "d") {
      // An ISO date is a date like any other; a text that is none stays as it stands.
      value.kind = content.empty() ? CellValue::Kind::Empty : CellValue::Kind::Date;
      if (!content.empty() && !isoDateToSerial(content, value.number)) {
        value.kind = CellValue::Kind::Text;
        value.text = utf8ToCp1251(content);
      }
    } else if (type == "b") {
      value.kind = CellValue::Kind::Boolean;
      value.number = content == "1" ? 1 : 0;
    } else if (!content.empty()) {
      if (!parseNumber(content, value.number)) damaged(path_);
      // A style number outside the table, as when the styles part is absent, leaves a plain
      // number.
      const bool date = style >= 0 && static_cast<std::size_t>(style) < dateStyles_.size() &&
                        dateStyles_[static_cast<std::size_t>(style)];
      value.kind = date ? CellValue::Kind::Date : CellValue::Kind::Number;
      // Only serial numbers are shifted; an ISO date above names its day itself and does not
      // depend on the workbook's date system.
      if (date && date1904_) value.number += kDays1904To1900;
    }
    return value;
  }

  const std::string& path_;
  zip_uint64_t bound_;
  // The shared strings back to back: a part of many tiny strings costs 8 bytes per string.
  std::string stringPool_;
  std::vector<std::size_t> stringEnds_;
  std::vector<bool> dateStyles_;
  bool date1904_ = false;
  // The cell being read.
  std::string type;
  std::string content;
  int style = 0;
};

}  // namespace

// The bound is one budget for the uncompressed bytes of the parts read, taken together and not for
// each.
ImportBlock readXlsx(const std::string& nativePath, std::uint64_t maxUncompressedBytes) {
  return XlsxReader(nativePath, maxUncompressedBytes).read();
}

}  // namespace melvorin
