// The .xls reader, through freexl: the first worksheet's cells of columns A to J. freexl corrupts
// memory on some damaged files (found by fuzzing), so it reads in a child process of its own; the
// block comes back through a pipe, and a child that dies only means a damaged file.
#include <fcntl.h>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "excel/workbook_reader.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

// Days from 30 December 1899 to a civil date (proleptic Gregorian).
long long serialDay(int year, int month, int day) {
  auto daysFromCivil = [](long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  };
  return daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
}

// freexl gives dates and times as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
bool dateTextToSerial(const char* text, unsigned char type, double& serial) {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  bool read = false;
  if (type == FREEXL_CELL_DATE) read = std::sscanf(text, "%d-%d-%d", &year, &month, &day) == 3;
  if (type == FREEXL_CELL_DATETIME)
    read = std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) == 6;
  if (type == FREEXL_CELL_TIME) read = std::sscanf(text, "%d:%d:%d", &hour, &minute, &second) == 3;
  if (!read) return false;
  serial = static_cast<double>(serialDay(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

}  // namespace

namespace {

// Reads in this process: only the child calls it.
ImportBlock readXlsHere(const std::string& nativePath) {
  const void* handle = nullptr;
  const int opened = freexl_open(nativePath.c_str(), &handle);
  std::unique_ptr<const void, XlsCloser> owner(handle);
  if (opened == FREEXL_FILE_NOT_FOUND) throw Failure::system(errno != 0 ? errno : ENOENT, nativePath);
  if (opened != FREEXL_OK) throw Failure::conversion(notAWorkbookMessage(nativePath));
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
    throw Failure::conversion(notAWorkbookMessage(nativePath));

  ImportBlock block;
  const unsigned short readColumns = std::min<unsigned short>(columns, ImportBlock::kColumns);
  for (unsigned int row = 0; row < rows; ++row) {
    ImportBlock::Row* cells = nullptr;
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
        throw Failure::conversion(notAWorkbookMessage(nativePath));
      if (cell.type == FREEXL_CELL_NULL) continue;
      if (column >= readColumns) {
        block.extendTo(0, column + 1);
        continue;
      }
      block.extendTo(static_cast<int>(row) + 1, column + 1);
      CellValue value;
      switch (cell.type) {
        case FREEXL_CELL_INT:
          value.kind = CellValue::Kind::Number;
          value.number = cell.value.int_value;
          break;
        case FREEXL_CELL_DOUBLE:
          value.kind = CellValue::Kind::Number;
          value.number = cell.value.double_value;
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          value.kind = CellValue::Kind::Text;
          value.text = utf8ToCp1251(cell.value.text_value ? cell.value.text_value : "");
          break;
        default:
          value.kind = CellValue::Kind::Date;
          if (!cell.value.text_value || !dateTextToSerial(cell.value.text_value, cell.type, value.number)) {
            value.kind = CellValue::Kind::Text;
            value.text = cell.value.text_value ? utf8ToCp1251(cell.value.text_value) : std::string();
          }
          break;
      }
      if (!cells) cells = &block.addRow(static_cast<int>(row) + 1);
      (*cells)[column] = std::move(value);
    }
  }
  return block;
}

// The pipe's form of a block: the area's size, then each cell that holds a value.
void put(std::string& out, const void* bytes, std::size_t size) { out.append(static_cast<const char*>(bytes), size); }

std::string serialize(const ImportBlock& block) {
  std::string out;
  const std::int32_t rows = block.rowCount(), columns = block.columnCount();
  put(out, &rows, sizeof rows);
  put(out, &columns, sizeof columns);
  for (std::int32_t row = 1; row <= rows; ++row) {
    for (std::int32_t column = 1; column <= ImportBlock::kColumns; ++column) {
      const CellValue& value = block.at(row, column);
      if (value.kind == CellValue::Kind::Empty) continue;
      const auto kind = static_cast<std::uint8_t>(value.kind);
      const auto length = static_cast<std::uint32_t>(value.text.size());
      put(out, &row, sizeof row);
      put(out, &column, sizeof column);
      put(out, &kind, sizeof kind);
      put(out, &value.number, sizeof value.number);
      put(out, &length, sizeof length);
      out += value.text;
    }
  }
  return out;
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool text(std::uint32_t length, std::string& value) {
    if (bytes_.size() - at_ < length) return false;
    value.assign(bytes_, at_, length);
    at_ += length;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

std::optional<ImportBlock> deserialize(const std::string& bytes) {
  Reader in(bytes);
  std::int32_t rows = 0, columns = 0;
  if (!in.get(rows) || !in.get(columns)) return std::nullopt;
  ImportBlock block;
  block.extendTo(rows, columns);
  while (!in.done()) {
    std::int32_t row = 0, column = 0;
    std::uint8_t kind = 0;
    std::uint32_t length = 0;
    CellValue value;
    if (!in.get(row) || !in.get(column) || !in.get(kind) || !in.get(value.number) || !in.get(length) ||
        !in.text(length, value.text) || row < 1 || row > rows || column < 1 || column > ImportBlock::kColumns ||
        kind > static_cast<std::uint8_t>(CellValue::Kind::Boolean))
      return std::nullopt;
    value.kind = static_cast<CellValue::Kind>(kind);
    block.addRow(row)[static_cast<std::size_t>(column - 1)] = std::move(value);
  }
  return block;
}

// The child's answer: 'B' and a block, or 'F', an errno and a failure's text.
[[noreturn]] void answerAndExit(int fd, const std::string& nativePath) {
  std::string answer;
  try {
    answer = "B" + serialize(readXlsHere(nativePath));
  } catch (const Failure& failure) {
    const std::int32_t error = failure.error();
    answer = "F";
    put(answer, &error, sizeof error);
    answer += failure.text();
  } catch (...) {
    ::_exit(1);
  }
  for (std::size_t written = 0; written < answer.size();) {
    const ssize_t step = ::write(fd, answer.data() + written, answer.size() - written);
    if (step <= 0) ::_exit(1);
    written += static_cast<std::size_t>(step);
  }
  ::_exit(0);
}

}  // namespace

ImportBlock readXls(const std::string& nativePath) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure::system(errno, nativePath);
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    throw Failure::system(error, nativePath);
  }
  if (child == 0) {
    ::close(ends[0]);
    answerAndExit(ends[1], nativePath);
  }
  ::close(ends[1]);
  std::string answer;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
    throw Failure::conversion(notAWorkbookMessage(nativePath));
  if (answer[0] == 'F' && answer.size() >= 1 + sizeof(std::int32_t)) {
    std::int32_t error = 0;
    std::memcpy(&error, answer.data() + 1, sizeof error);
    if (error != 0) throw Failure::system(error, nativePath);
    throw Failure::conversion(answer.substr(1 + sizeof error));
  }
  std::optional<ImportBlock> block = answer[0] == 'B' ? deserialize(answer.substr(1)) : std::nullopt;
  if (!block) throw Failure::conversion(notAWorkbookMessage(nativePath));
  return std::move(*block);
}

}  // namespace melvorin
