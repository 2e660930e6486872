#include "store/list_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/cp1251.h"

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
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}
  bool atEnd() const { return rest_.empty(); }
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

ListFileRead failure(std::string error) { return ListFileRead{{}, std::move(error)}; }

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

std::optional<std::string> writeListFile(const std::string& nativePath, const SongTable& table, FileSystem& files) {
  try {
    files.replaceFile(nativePath, [&table](const PieceWriter& write) { encodeListFile(table, write); });
  } catch (const Failure& refused) {
    return fileError("Не удается записать файл списка", nativePath, refused);
  }
  return std::nullopt;
}

ListFileRead decodeListFile(std::string_view bytes) {
  LineReader lines(bytes);
  if (lines.next() != kListFileSignature)
    return failure(utf8ToCp1251("Данный файл не является файлом Melvorin.\n\rЛибо файл поврежден."));
  const std::string_view rowCountLine = lines.next();
  const std::optional<std::int64_t> rowCount = parseCount(rowCountLine);
  if (!rowCount) return failure(notAnIntegerError(2, rowCountLine));
  const std::string_view columnCountLine = lines.next();
  const std::optional<std::int64_t> columnCount = parseCount(columnCountLine);
  if (!columnCount) return failure(notAnIntegerError(3, columnCountLine));

  // Every row takes at least one line, so the file's length bounds the work, whatever the counts say.
  const std::int64_t dataRows = *rowCount >= 2 ? *rowCount - 1 : 0;
  ListFileRead read;
  // Room for the rows the remaining lines can hold, so that the vector does not move them as it grows.
  const auto lineCount = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  read.rows.reserve(
      static_cast<std::size_t>(std::min(dataRows, lineCount / (std::max<std::int64_t>(*columnCount, 0) + 1) + 1)));
  for (std::int64_t row = 0; row < dataRows && !lines.atEnd(); ++row) {
    std::array<std::string_view, kColumnCount> cells{};
    for (std::int64_t column = 0; column < *columnCount && !lines.atEnd(); ++column) {
      const std::string_view cell = lines.next();
      if (column < kColumnCount) cells[static_cast<std::size_t>(column)] = cell;
    }
    read.rows.push_back(SongRow{RowCells(cells), {}});
    lines.next();  // the separator line
  }
  return read;
}

ListFileRead readListFile(const std::string& nativePath, FileSystem& files) {
  FileBytes bytes;
  try {
    bytes = files.readFile(nativePath);
  } catch (const Failure& refused) {
    return failure(fileError("Не удается прочитать файл списка", nativePath, refused));
  }
  return decodeListFile(bytes.view());
}

}  // namespace melvorin
