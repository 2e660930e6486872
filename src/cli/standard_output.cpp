/*
 * Buffers output for a file descriptor and remembers the first write error. Characters gather in
 * the buffer until it is full or flushed, then drain() passes them to writeAll(), which records a
 * failure that stops later writes. The class has no destructor that flushes, so finishOutput() has
 * to run at the end to send the rest and turn a recorded error into the exit status.
 */
#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin::cli {

DescriptorOutput::DescriptorOutput(int descriptor) : descriptor_(descriptor) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Loops because write() may take fewer bytes than asked: with 100 to send and 60 taken, the next
// turn sends the other 40. An interrupted call is repeated, and a return of 0 counts as EIO so
// that the loop can't spin.
bool DescriptorOutput::writeAll(const char* text, std::size_t count) {
  if (error_ != 0) return false;
  while (count > 0) {
    const ssize_t written = ::write(descriptor_, text, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    text += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Empties the buffer even when the write failed: the bytes are dropped, and error_ keeps the
// reason.
bool DescriptorOutput::drain() {
  const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // A call with eof asks for a flush without a character; not_eof() answers with a value that
  // isn't eof, which means success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count) {
  if (count <= epptr() - pptr()) {
    std::memcpy(pptr(), text, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // Text that doesn't fit goes straight to the descriptor, after the buffered bytes so that the
  // order holds.
  if (!drain() || !writeAll(text, static_cast<std::size_t>(count))) return 0;
  return count;
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

void holdStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, as the ones below it are open.
    ::open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
  }
}

// With status kExitOk, a full disk gives a line and kExitFailure, while EPIPE gives kExitFailure
// without a line. A status that already tells of a failure is returned unchanged.
int finishOutput(std::ostream& out, const DescriptorOutput& buffer, std::ostream& err, int status) {
  out.flush();
  if (buffer.error() == 0) return status;
  if (buffer.error() != EPIPE && status == kExitOk)
    err << errorLine(utf8ToCp1251("стандартный вывод: ") + systemErrorText(buffer.error()));
  return status == kExitOk ? kExitFailure : status;
}

}  // namespace melvorin::cli
