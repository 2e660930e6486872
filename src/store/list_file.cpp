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
#include "platform/parallel_pieces.h"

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
  // An empty view may have no data at all, which memchr must not be given.
  if (text.empty()) return false;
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

// What a list file is written in: pieces of about this size go to the file one by one.
constexpr std::size_t kPieceSize = 256 * 1024;

void appendHeader(std::string& out, int rows) {
  appendLine(out, kListFileSignature);
  appendLine(out, std::to_string(rows + 1));
  appendLine(out, std::to_string(kColumnCount));
}

// A data row from column 1 on, and the empty line after it.
template <typename Cells>
void appendLinesAfterNumber(std::string& out, const Cells& cells) {
  for (std::size_t column = 1; column < kColumnCount; ++column) appendCellLine(out, cells[column]);
  out += kLineEnd;
}

// Lines end at LF; a CR right before it belongs to the line end. The last line may lack its end.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : rest_(bytes), fileSize_(bytes.size()) {}
  // From `start`, the beginning of a line, on.
  LineReader(std::string_view bytes, std::size_t start) : rest_(bytes.substr(start)), fileSize_(bytes.size()) {}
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

void writeEncodedList(const std::string& nativePath, FileSystem& files,
                      const std::function<void(const PieceWriter&)>& produce) {
  try {
    files.replaceFile(nativePath, produce);
  } catch (const Failure& refused) {
    throw Failure::conversion(fileError("Не удается записать файл списка", nativePath, refused));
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

std::int64_t lineEndsIn(std::string_view text) {
  std::int64_t ends = 0;
  if (text.empty()) return ends;  // its data may be null, which memchr must not be given
  const char* end = text.data() + text.size();
  for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at) ++ends;
  return ends;
}

// Lines left to read, the last one counted even without its line end.
std::int64_t lineCount(std::string_view rest) {
  return lineEndsIn(rest) + (!rest.empty() && rest.back() != '\n' ? 1 : 0);
}

// The whole-file check, before a single row is made: the signature, counts that are integers and can
// be right, and rows that fit in memory. Leaves `lines` at the first data row. `countLines` gives the
// lines of the rest, as lineCount() does.
template <typename CountLines>
HeadCheck checkHead(LineReader& lines, CountLines&& countLines) {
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
  const std::int64_t linesLeft = countLines(lines.rest());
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

template <typename CountLines>
Layout checkedLayout(LineReader& lines, CountLines&& countLines) {
  HeadCheck head = checkHead(lines, countLines);
  if (auto* error = std::get_if<std::string>(&head)) throw Failure::conversion(std::move(*error));
  return std::get<Layout>(head);
}

Layout checkedLayout(LineReader& lines) { return checkedLayout(lines, lineCount); }

// Hands the cells of `rows` rows from `lines` on to onRow; a row cut short by the end of the file is
// completed with empty cells.
template <typename OnRow>
void forEachRow(LineReader& lines, std::int64_t columns, std::int64_t rows, OnRow&& onRow) {
  for (std::int64_t row = 0; row < rows; ++row) {
    ListFileCells cells{};
    for (std::int64_t column = 0; column < columns && !lines.atEnd(); ++column) {
      const std::string_view cell = lines.next();
      if (column < kColumnCount) cells[static_cast<std::size_t>(column)] = cell;
    }
    onRow(cells);
    lines.next();  // the separator line
  }
}

// Bytes of the rows that one thread decodes at least: below that, starting a thread costs more than it saves.
constexpr std::size_t kSliceBytes = 512 * 1024;

// The rows' lines cut into slices of about equal size, one per thread, with the line ends of each counted
// at once: the count is what the head's check needs, and it tells where each slice's rows begin.
class BodySlices {
 public:
  explicit BodySlices(std::string_view body)
      : body_(body), starts_(std::clamp<std::size_t>(body.size() / kSliceBytes, 1, kMostParallelPieces)) {
    const std::size_t count = starts_.size();
    for (std::size_t slice = 0; slice < count; ++slice) starts_[slice] = body.size() / count * slice;
    endsBefore_.assign(count + 1, 0);
    runPiecesAtOnce(count, [this](std::size_t slice) {
      const std::size_t end = slice + 1 < starts_.size() ? starts_[slice + 1] : body_.size();
      endsBefore_[slice + 1] = lineEndsIn(body_.substr(starts_[slice], end - starts_[slice]));
    });
    for (std::size_t slice = 1; slice <= count; ++slice) endsBefore_[slice] += endsBefore_[slice - 1];
  }

  std::size_t count() const { return starts_.size(); }
  std::int64_t lineCount() const { return endsBefore_.back() + (!body_.empty() && body_.back() != '\n' ? 1 : 0); }

  struct Line {
    std::int64_t number;  // from 0, the first line of the rows
    std::size_t start;    // in the rows' lines
  };
  // The first line that begins at or after the slice's start (the end of the rows when none does).
  Line firstLineOf(std::size_t slice) const {
    const std::size_t start = starts_[slice];
    if (start == 0 || body_[start - 1] == '\n') return {endsBefore_[slice], start};
    const std::size_t lineEnd = body_.find('\n', start);
    return {endsBefore_[slice] + 1, lineEnd == std::string_view::npos ? body_.size() : lineEnd + 1};
  }

  // The first row that begins in the slice or after it, as a row number, at most `layout.rows`.
  std::int64_t firstRowOf(std::size_t slice, const Layout& layout) const {
    if (slice == count()) return layout.rows;
    const std::int64_t linesPerRow = layout.columns + 1;
    return std::min(layout.rows, (firstLineOf(slice).number + linesPerRow - 1) / linesPerRow);
  }

 private:
  std::string_view body_;
  std::vector<std::size_t> starts_;
  std::vector<std::int64_t> endsBefore_;  // [slice]: line ends before the slice's start; [count]: all of them
};

}  // namespace

void encodeListFile(const SongTable& table, const PieceWriter& write) {
  const int rows = table.rowCount();
  std::string piece;
  piece.reserve(kPieceSize + 4096);
  appendHeader(piece, rows);
  for (int row = 1; row <= rows; ++row) {
    const RowCells& cells = table.rowCells(row);
    appendCellLine(piece, cells[0]);
    appendLinesAfterNumber(piece, cells);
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
  writeEncodedList(nativePath, files, [&table](const PieceWriter& write) { encodeListFile(table, write); });
}

void ListFileRows::encodeRow(const RowCells& cells, std::string& out) { appendLinesAfterNumber(out, cells); }
void ListFileRows::encodeRow(const ListFileCells& cells, std::string& out) { appendLinesAfterNumber(out, cells); }

void ListFileRows::encodeRow(std::string_view number, const RowCells& cells, std::string& out) {
  appendCellLine(out, number);
  appendLinesAfterNumber(out, cells);
}
void ListFileRows::encodeRow(std::string_view number, const ListFileCells& cells, std::string& out) {
  appendCellLine(out, number);
  appendLinesAfterNumber(out, cells);
}

void ListFileRows::appendRows(std::string encoded, int rows) {
  pieces_.push_back({std::move(encoded), {}});
  count_ += rows;
}

void ListFileRows::appendRowsInPlace(std::string_view encoded, int rows) {
  pieces_.push_back({{}, encoded});
  count_ += rows;
}

void ListFileRows::appendEncoded(std::string_view rowLines) {
  appendEncoded(SongTable::numberText(count_ + 1, false), rowLines);
}

void ListFileRows::appendEncoded(std::string_view number, std::string_view rowLines) {
  if (pieces_.empty() || !pieces_.back().inPlace.empty() || pieces_.back().held.size() >= kPieceSize) {
    pieces_.emplace_back().held.reserve(kPieceSize + 4096);
  }
  std::string& piece = pieces_.back().held;
  appendCellLine(piece, number);
  piece += rowLines;
  ++count_;
}

void ListFileRows::encode(const PieceWriter& write) const {
  std::string header;
  appendHeader(header, count_);
  write(header);
  for (const Piece& piece : pieces_) write(piece.inPlace.empty() ? std::string_view(piece.held) : piece.inPlace);
  std::string trailer;
  appendLine(trailer, kListFileTrailer);
  write(trailer);
}

void writeListFile(const std::string& nativePath, const ListFileRows& rows, FileSystem& files) {
  writeEncodedList(nativePath, files, [&rows](const PieceWriter& write) { rows.encode(write); });
}

namespace {

// The rows of a big file are gone through by several threads, each from the first row that begins in its
// slice. After the head's check, `prepare(layout, body)` runs on the calling thread; then each slice's
// rows [first, end) go to `onRows(from, first, end)` on a thread of its own, `from` at row `first`.
template <typename Prepare, typename OnRows>
void forRowsInSlices(std::string_view bytes, Prepare&& prepare, OnRows&& onRows) {
  LineReader lines(bytes);
  std::optional<BodySlices> slices;
  const Layout layout = checkedLayout(lines, [&slices](std::string_view body) {
    slices.emplace(body);
    return slices->lineCount();
  });
  const std::string_view body = lines.rest();
  prepare(layout, body);
  if (layout.rows == 0) return;
  runPiecesAtOnce(slices->count(), [&](std::size_t slice) {
    const std::int64_t first = slices->firstRowOf(slice, layout);
    const std::int64_t end = slices->firstRowOf(slice + 1, layout);
    if (first >= end) return;
    const BodySlices::Line line = slices->firstLineOf(slice);
    LineReader from(body, line.start);
    for (std::int64_t skipped = line.number; skipped < first * (layout.columns + 1); ++skipped) from.next();
    onRows(from, first, end);
  });
}

// The CRs of a text when each is followed by an LF, else nothing. The library's search takes many bytes at
// once, which a loop over the bytes does not.
std::optional<std::size_t> returnsBeforeLineFeeds(std::string_view text) {
  if (text.empty()) return 0;  // its data may be null, which memchr must not be given
  const char* const end = text.data() + text.size();
  std::size_t returns = 0;
  for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\r', end - at))); ++at) {
    if (at + 1 == end || at[1] != '\n') return std::nullopt;
    ++returns;
  }
  return returns;
}

}  // namespace

std::vector<SongRow> decodeListFile(std::string_view bytes) {
  std::vector<SongRow> rows;
  std::int64_t columns = 0;
  forRowsInSlices(
      bytes,
      [&](const Layout& layout, std::string_view) {
        rows.resize(static_cast<std::size_t>(layout.rows));
        columns = layout.columns;
      },
      [&](LineReader& from, std::int64_t first, std::int64_t end) {
        auto row = rows.begin() + first;
        forEachRow(from, columns, end - first, [&row](const ListFileCells& cells) { *row++ = {RowCells(cells), {}}; });
      });
  return rows;
}

ListFileRowPlaces::ListFileRowPlaces(std::string_view bytes) {
  forRowsInSlices(
      bytes,
      [this](const Layout& layout, std::string_view body) {
        body_ = body;
        columns_ = layout.columns;
        starts_.resize(static_cast<std::size_t>(layout.rows) + 1);
      },
      [this](LineReader& from, std::int64_t first, std::int64_t end) {
        const auto at = [&from] { return from.fileSize() - from.rest().size(); };
        for (std::int64_t row = first; row < end; ++row) {
          starts_[static_cast<std::size_t>(row)] = at();
          for (std::int64_t line = 0; line <= columns_; ++line) from.next();
        }
        if (static_cast<std::size_t>(end) == size()) starts_.back() = at();
      });
}

std::string_view ListFileRowPlaces::linesOf(std::size_t first, std::size_t end) const {
  return body_.substr(starts_[first], starts_[end] - starts_[first]);
}

ListFileCells ListFileRowPlaces::cells(std::size_t row, std::size_t count) const {
  LineReader lines(this->row(row));
  ListFileCells cells{};
  const std::size_t read = std::min({count, cells.size(), static_cast<std::size_t>(columns_)});
  for (std::size_t column = 0; column < read && !lines.atEnd(); ++column) cells[column] = lines.next();
  return cells;
}

std::string_view ListFileRowPlaces::cell(std::size_t row, std::size_t column) const {
  if (static_cast<std::int64_t>(column) >= columns_) return {};
  LineReader lines(this->row(row));
  for (std::size_t skipped = 0; skipped < column; ++skipped) lines.next();
  return lines.next();
}

bool ListFileRowPlaces::encodedAlready(std::size_t first, std::size_t end) const {
  if (columns_ != kColumnCount) return false;
  // Ten cell lines and an empty one per row, each ending with CR LF, and no CR or LF inside a cell. A row
  // holds at most eleven line ends, so eleven CR LF pairs a row leave no room for an LF alone.
  const std::optional<std::size_t> returns = returnsBeforeLineFeeds(linesOf(first, end));
  if (returns != (end - first) * (kColumnCount + 1)) return false;
  for (std::size_t at = first; at < end; ++at)
    if (!row(at).ends_with("\n\r\n")) return false;
  return true;
}

void decodeListFile(std::string_view bytes, const ListFileRowHandler& onRow) {
  LineReader lines(bytes);
  const Layout layout = checkedLayout(lines);
  forEachRow(lines, layout.columns, layout.rows, onRow);
}

FileBytes readListBytes(const std::string& nativePath, FileSystem& files, FileSource source) {
  try {
    return readFileFrom(files, nativePath, source);
  } catch (const Failure& refused) {
    throw Failure::conversion(fileError("Не удается прочитать файл списка", nativePath, refused));
  }
}

std::vector<SongRow> readListFile(const std::string& nativePath, FileSystem& files, FileSource source) {
  return decodeListFile(readListBytes(nativePath, files, source).view());
}

void readListFile(const std::string& nativePath, const ListFileRowHandler& onRow, FileSystem& files,
                  FileSource source) {
  decodeListFile(readListBytes(nativePath, files, source).view(), onRow);
}

}  // namespace melvorin
