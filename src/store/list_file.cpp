#include "store/list_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Longer line texts are shortened in an error message.
constexpr std::size_t kQuotedLineLength = 60;

void appendLine(std::string& out, std::string_view text) {
  out += text;
  out += kLineEnd;
}

bool hasLineBreak(std::string_view text) {
  return std::memchr(text.data(), '\n', text.size()) != nullptr ||
         std::memchr(text.data(), '\r', text.size()) != nullptr;
}

void appendCellLine(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out += text;
  const auto isLineBreak = [](char c) { return c == '\r' || c == '\n'; };
  if (hasLineBreak(text))
    std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), isLineBreak, ' ');
  out += kLineEnd;
}

// Lines end at LF; a CR right before it belongs to the line end. The last line may lack its end.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes), fileSize_(bytes.size()) {}
  bool atEnd() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }
  std::size_t fileSize() const { return fileSize_; }
  // At the end of the file every further line reads as empty.
  std::string_view next() {
    const std::size_t lf = rest_.find('\n');
    std::string_view line = rest_.substr(0, lf);
    rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view rest_;
  std::size_t fileSize_;
};

std::string quoted(std::string_view line) {
  std::string text = "\"";
  text += line.substr(0, kQuotedLineLength);
  if (line.size() > kQuotedLineLength) text += "...";
  text += "\"";
  return text;
}

// An optional sign and decimal digits, nothing else. A value beyond the 64-bit range is taken as the
// nearest limit: the reader stops at the end of the file anyway.
std::optional<std::int64_t> parseCount(std::string_view text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error == std::errc::result_out_of_range ||
      magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

std::string notAnIntegerError(int lineNumber, std::string_view line) {
  return utf8ToCp1251("Ошибка в файле списка, строка " + std::to_string(lineNumber) + ": ") + quoted(line) +
         utf8ToCp1251(" не является целым числом.");
}

std::string fileError(std::string_view whatFailed, const std::string& nativePath, const Failure& refused) {
  return utf8ToCp1251(whatFailed) + " \"" + fileNameToCp1251(nativePath) + "\": " + refused.text();
}

FileBytes readListBytes(const std::string& nativePath, FileSystem& files, ListSource source) {
  try {
    return source == ListSource::RegularFile ? files.readRegularFile(nativePath) : files.readFile(nativePath);
  } catch (const Failure& refused) {
    throw Failure::conversion(fileError("Не удается прочитать файл списка", nativePath, refused));
  }
}

// What the head of a file declares, checked against the rest of the file.
struct Layout {
  std::int64_t rows;     // the data rows the file holds: at most the declared ones
  std::int64_t columns;  // cell lines per row
};
using HeadCheck = std::variant<Layout, std::string>;

std::string impossibleCountError(int lineNumber, std::string_view line, std::string_view what) {
  return utf8ToCp1251("Ошибка в файле списка, строка " + std::to_string(lineNumber) + ": ") + quoted(line) +
         utf8ToCp1251(" не может быть числом " + std::string(what) + ".");
}

// Lines left to read, the last one counted even without its line end.
std::int64_t lineCount(std::string_view rest) {
  const auto ends = static_cast<std::int64_t>(std::count(rest.begin(), rest.end(), '\n'));
  return ends + (!rest.empty() && rest.back() != '\n' ? 1 : 0);
}

// The whole-file check, before a single row is made: the signature, counts that are integers and can
// be right, and rows that fit in memory. Leaves `lines` at the first data row.
HeadCheck checkHead(LineReader& lines) {
  if (lines.next() != kListFileSignature)
    return utf8ToCp1251("Данный файл не является файлом Melvorin.\n\rЛибо файл поврежден.");
  const std::string_view rowCountLine = lines.next();
  const std::optional<std::int64_t> rowCount = parseCount(rowCountLine);
  if (!rowCount) return notAnIntegerError(2, rowCountLine);
  // The header row is always counted.
  if (*rowCount < 1) return impossibleCountError(2, rowCountLine, "строк");
  const std::string_view columnCountLine = lines.next();
  const std::optional<std::int64_t> columnCount = parseCount(columnCountLine);
  if (!columnCount) return notAnIntegerError(3, columnCountLine);
  // Every row has at least its number; and a file that cannot hold one row of the stated width was not
  // written with it.
  const std::int64_t declaredRows = *rowCount - 1;
  const std::int64_t linesLeft = lineCount(lines.rest());
  if (*columnCount < 1 || (declaredRows > 0 && *columnCount > linesLeft))
    return impossibleCountError(3, columnCountLine, "столбцов");

  // A file that ends early holds fewer rows than it declares; the last one may be cut short.
  std::int64_t rows = 0;
  if (declaredRows > 0) {
    const std::int64_t linesPerRow = *columnCount + 1;
    rows = std::min(declaredRows, (linesLeft + linesPerRow - 1) / linesPerRow);
  }
  // A row costs the same memory however short its lines are, so a file of nearly empty lines could make
  // a table a hundred times its size. Real rows, even of ten empty cells with LF, stay below the limit.
  static_assert(sizeof(SongRow) <= kMaxRowMemoryPerFileByte * (kColumnCount + 1));
  if (static_cast<std::uint64_t>(rows) * sizeof(SongRow) > kMaxRowMemoryPerFileByte * lines.fileSize())
    return utf8ToCp1251("Файл списка поврежден: в нем слишком много пустых строк.");
  return Layout{rows, *columnCount};
}

Layout checkedLayout(LineReader& lines) {
  HeadCheck head = checkHead(lines);
  if (auto* error = std::get_if<std::string>(&head)) throw Failure::conversion(std::move(*error));
  return std::get<Layout>(head);
}

// Hands the cells of every row to onRow; a row cut short by the end of the file is completed with
// empty cells.
template <typename OnRow>
void forEachRow(LineReader& lines, const Layout& layout, OnRow&& onRow) {
  for (std::int64_t row = 0; row < layout.rows; ++row) {
    ListFileCells cells{};
    for (std::int64_t column = 0; column < layout.columns && !lines.atEnd(); ++column) {
      const std::string_view cell = lines.next();
      if (column < kColumnCount) cells[static_cast<std::size_t>(column)] = cell;
    }
    onRow(cells);
    lines.next();  // the separator line
  }
}

}  // namespace

void encodeListFile(const SongTable& table, const PieceWriter& write) {
  constexpr std::size_t kPieceSize = 256 * 1024;
  const int rows = table.rowCount();
  std::string piece;
  piece.reserve(kPieceSize + 4096);
  appendLine(piece, kListFileSignature);
  appendLine(piece, std::to_string(rows + 1));
  appendLine(piece, std::to_string(kColumnCount));
  for (int row = 1; row <= rows; ++row) {
    const RowCells& cells = table.rowCells(row);
    for (std::size_t column = 0; column < RowCells::size(); ++column) appendCellLine(piece, cells[column]);
    piece += kLineEnd;
    if (piece.size() >= kPieceSize) {
      write(piece);
      piece.clear();
    }
  }
  appendLine(piece, kListFileTrailer);
  write(piece);
}

std::string encodeListFile(const SongTable& table) {
  std::string out;
  encodeListFile(table, [&out](std::string_view piece) { out += piece; });
  return out;
}

void writeListFile(const std::string& nativePath, const SongTable& table, FileSystem& files) {
  try {
    files.replaceFile(nativePath, [&table](const PieceWriter& write) { encodeListFile(table, write); });
  } catch (const Failure& refused) {
    throw Failure::conversion(fileError("Не удается записать файл списка", nativePath, refused));
  }
}

std::vector<SongRow> decodeListFile(std::string_view bytes) {
  LineReader lines(bytes);
  const Layout layout = checkedLayout(lines);
  std::vector<SongRow> rows;
  // Room for every row, so that the vector does not move them as it grows.
  rows.reserve(static_cast<std::size_t>(layout.rows));
  forEachRow(lines, layout, [&rows](const ListFileCells& cells) { rows.push_back(SongRow{RowCells(cells), {}}); });
  return rows;
}

void decodeListFile(std::string_view bytes, const ListFileRowHandler& onRow) {
  LineReader lines(bytes);
  forEachRow(lines, checkedLayout(lines), onRow);
}

std::vector<SongRow> readListFile(const std::string& nativePath, FileSystem& files, ListSource source) {
  return decodeListFile(readListBytes(nativePath, files, source).view());
}

void readListFile(const std::string& nativePath, const ListFileRowHandler& onRow, FileSystem& files,
                  ListSource source) {
  decodeListFile(readListBytes(nativePath, files, source).view(), onRow);
}

}  // namespace melvorin
