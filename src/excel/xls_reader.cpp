// The .xls reader: the first worksheet's cells of columns A to J.
//
// The workbook is read in a child process that hands the block back through a pipe: whatever a damaged
// file does to the decoder costs that process, never the program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "excel/biff_workbook.h"
#include "excel/workbook_reader.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_descriptor.h"
#include "platform/file_system.h"

namespace melvorin {

namespace {

ImportBlock readXlsHere(const std::string& nativePath) {
  const FileBytes file = systemFileSystem().readFile(nativePath);
  std::optional<ImportBlock> block = readBiffWorkbook(file.view());
  if (!block) throw Failure::conversion(notAWorkbookMessage(nativePath));
  return std::move(*block);
}

// The child's answer: a status (0, an errno, or kNotAWorkbook), the block's size, then every cell that
// holds a value. Both ends are this program on this machine, so numbers go in native byte order.
constexpr std::int32_t kNotAWorkbook = -1;

template <typename T>
void put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string encodeAnswer(const std::string& nativePath) {
  std::string out;
  try {
    const ImportBlock block = readXlsHere(nativePath);
    put<std::int32_t>(out, 0);
    put<std::int32_t>(out, block.rowCount());
    put<std::int32_t>(out, block.columnCount());
    for (int row = 1; row <= block.rowCount(); ++row)
      for (int column = 1; column <= block.columnCount(); ++column) {
        const CellValue& cell = block.at(row, column);
        if (cell.kind == CellValue::Kind::Empty) continue;
        put<std::int32_t>(out, row);
        put<std::int32_t>(out, column);
        put<std::int32_t>(out, static_cast<std::int32_t>(cell.kind));
        put<double>(out, cell.number);
        put<std::uint32_t>(out, static_cast<std::uint32_t>(cell.text.size()));
        out += cell.text;
      }
  } catch (const Failure& failure) {
    out.clear();
    // Memory refused past the process's bound means a workbook too big to be real: a damaged one.
    const bool systemFailure = failure.error() != 0 && failure.error() != ENOMEM;
    put<std::int32_t>(out, systemFailure ? failure.error() : kNotAWorkbook);
  }
  return out;
}

// Reads from the front of an answer; false once it runs short.
class AnswerReader {
 public:
  explicit AnswerReader(std::string_view bytes) : rest_(bytes) {}
  template <typename T>
  bool get(T& value) {
    if (rest_.size() < sizeof value) return false;
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return true;
  }
  bool text(std::string& value, std::uint32_t length) {
    if (rest_.size() < length) return false;
    value.assign(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return true;
  }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

ImportBlock decodeAnswer(std::string_view answer, const std::string& nativePath) {
  const auto damaged = [&nativePath] { return Failure::conversion(notAWorkbookMessage(nativePath)); };
  AnswerReader reader(answer);
  std::int32_t status = kNotAWorkbook, rows = 0, columns = 0;
  if (!reader.get(status)) throw damaged();
  if (status > 0) throw Failure::system(status, nativePath);
  if (status != 0 || !reader.get(rows) || !reader.get(columns)) throw damaged();
  ImportBlock block;
  block.extendTo(rows, columns);
  while (!reader.atEnd()) {
    std::int32_t row = 0, column = 0, kind = 0;
    std::uint32_t length = 0;
    CellValue cell;
    if (!reader.get(row) || !reader.get(column) || !reader.get(kind) || !reader.get(cell.number) ||
        !reader.get(length) || !reader.text(cell.text, length) || row < 1 || row > rows || column < 1 ||
        column > columns || kind < 0 || kind > static_cast<std::int32_t>(CellValue::Kind::Boolean))
      throw damaged();
    cell.kind = static_cast<CellValue::Kind>(kind);
    block.addRow(row)[static_cast<std::size_t>(column - 1)] = std::move(cell);
  }
  return block;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

#if !MELVORIN_ADDRESS_SANITIZER
// The address space this process holds: the forked reader starts with all of the program's, which a
// big table (or many threads' stacks) can make large.
std::uint64_t addressSpaceNow() {
  const FileDescriptor statm(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC));
  char text[64] = {};
  if (!statm.isOpen() || ::read(statm.get(), text, sizeof text - 1) <= 0) return 0;
  std::uint64_t pages = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) pages = pages * 10 + static_cast<std::uint64_t>(*c - '0');
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}
#endif

// In the reading process: the bounds it may not pass (under the address sanitizer only the time).
void limitThisProcess(const XlsReaderLimits& limits) {
#if !MELVORIN_ADDRESS_SANITIZER
  const rlim_t bound = addressSpaceNow() + limits.addressSpaceBytes;
  const rlimit memory{bound, bound};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
  // A runaway that keeps the processor busy ends even if the parent's clock fails it.
  const rlimit processor{static_cast<rlim_t>(limits.seconds) + 1, static_cast<rlim_t>(limits.seconds) + 1};
  ::setrlimit(RLIMIT_CPU, &processor);
}

// The answer of the reading process, or nullopt when it did not finish within the time bound.
std::optional<std::string> answerWithin(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string answer;
  char buffer[64 * 1024];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return answer;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

ImportBlock readXls(const std::string& nativePath, const XlsReaderLimits& limits) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure::system(errno, nativePath);
  FileDescriptor readEnd(ends[0]);
  FileDescriptor writeEnd(ends[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  const pid_t child = ::fork();
  if (child < 0) throw Failure::system(errno, nativePath);
  if (child == 0) {
    readEnd.close();
    limitThisProcess(limits);
    // Nothing may unwind into the parent's code, and no exit handlers run: they belong to the parent.
    bool written = false;
    try {
      written = writeAll(writeEnd.get(), encodeAnswer(nativePath));
    } catch (...) {
    }
    ::_exit(written ? 0 : 1);
  }
  writeEnd.close();
  const std::optional<std::string> answer = answerWithin(readEnd.get(), deadline);
  if (!answer) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!answer || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw Failure::conversion(notAWorkbookMessage(nativePath));
  return decodeAnswer(*answer, nativePath);
}

}  // namespace melvorin
