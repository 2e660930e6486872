/*
 * Reads regular files by position and joins a prefix with the tail of one into a new file.
 * openRegularFile() yields the ReadOnlyFile that owns the descriptor; writeJoined() takes it as
 * its source and either gathers a short rest in memory or walks the data stretches with
 * copyRange(). Reads and writes carry explicit offsets, so the file position that lseek() moves
 * while looking for holes does not matter to them.
 */
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

[[noreturn]] void fail(int error, const std::string& path) { throw Failure::system(error, path); }

void writeAllAt(int fd, std::string_view bytes, off_t at, const std::string& path) {
  // A write may take only part of the bytes, so the rest is tried again at the advanced offset.
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno, path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    at += written;
  }
}

// Copies [from, to) of `source` to `shift` bytes further on in `target`.
void copyRange(const ReadOnlyFile& source, off_t from, off_t to, int target, off_t shift, const std::string& path) {
  bool kernelCopies = true;
  std::vector<char> buffer;
  while (from < to) {
    if (kernelCopies) {
      // The call advances the offsets it is given; these are copies, so `from` alone records
      // progress and moves only by what was copied.
      off_t in = from;
      off_t out = from + shift;
      const ssize_t copied = ::copy_file_range(source.fd(), &in, target, &out, static_cast<std::size_t>(to - from), 0);
      if (copied > 0) {
        from += copied;
        continue;
      }
      if (copied == 0) break;  // the source got shorter
      if (errno == EINTR) continue;
      // These errors mean the kernel cannot copy between this pair of files, so the buffer takes
      // over from the current `from`. Others, such as a full disk, would meet the buffered way too
      // and end the copy.
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail(errno, path);
      kernelCopies = false;
      buffer.resize(1 << 16);
    }
    const std::string_view piece =
        source.readAt(static_cast<std::uint64_t>(from),
                      std::span<char>(buffer.data(), std::min<std::size_t>(buffer.size(), to - from)));
    if (piece.empty()) break;
    writeAllAt(target, piece, from + shift, path);
    from += static_cast<off_t>(piece.size());
  }
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(int fd, std::string path, std::uint64_t size, mode_t permissions)
    : fd_(fd), path_(std::move(path)), size_(size), permissions_(permissions) {}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      size_(other.size_),
      permissions_(other.permissions_) {}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string_view ReadOnlyFile::readAt(std::uint64_t offset, std::span<char> buffer) const {
  std::size_t size = 0;
  while (size < buffer.size()) {
    const ssize_t got = ::pread(fd_, buffer.data() + size, buffer.size() - size, static_cast<off_t>(offset + size));
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(errno, path_);
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  return {buffer.data(), size};
}

ReadOnlyFile openRegularFile(const std::string& path, LinkHandling links) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. With O_NOFOLLOW a link as the last component gives
  // ELOOP.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == LinkHandling::Refuse ? O_NOFOLLOW : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0 && errno == ELOOP && links == LinkHandling::Refuse) {
    throw Failure::conversion(utf8ToCp1251("ссылка, а не обычный файл"));
  }
  if (fd < 0) fail(errno, path);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // Saved before close() can change it. When fstat() itself failed, st_mode is still 0, which
    // sends the error to fail() rather than to notRegularFile().
    const int error = errno;
    const bool regular = S_ISREG(status.st_mode);
    ::close(fd);
    if (!regular && status.st_mode != 0) throw Failure::notRegularFile(path);
    fail(error, path);
  }
  return ReadOnlyFile(fd, path, static_cast<std::uint64_t>(status.st_size), status.st_mode & 07777);
}

void writeJoined(int target, const std::string& targetPath, std::string_view prefix, const ReadOnlyFile& rest,
                 std::uint64_t restFrom) {
  const auto end = static_cast<off_t>(rest.size());
  // Distance from an offset in `rest` to its place in the target: a prefix of 100 and restFrom 40
  // give 60, so byte 40 lands at 100. A prefix shorter than restFrom makes it negative.
  const off_t shift = static_cast<off_t>(prefix.size()) - static_cast<off_t>(restFrom);
  // A small rest goes with the prefix in one write: most karaoke files are that small.
  constexpr off_t kSmallRest = 1 << 16;
  if (end - static_cast<off_t>(restFrom) <= kSmallRest) {
    std::vector<char> bytes(prefix.begin(), prefix.end());
    bytes.resize(prefix.size() + static_cast<std::size_t>(end - static_cast<off_t>(restFrom)));
    const std::string_view read =
        rest.readAt(restFrom, std::span<char>(bytes.data() + prefix.size(), bytes.size() - prefix.size()));
    writeAllAt(target, {bytes.data(), prefix.size() + read.size()}, 0, targetPath);
    return;
  }
  writeAllAt(target, prefix, 0, targetPath);
  // Only the parts that hold data are copied; what lies between stays a hole of the new file.
  off_t written = static_cast<off_t>(prefix.size());
  for (auto at = static_cast<off_t>(restFrom); at < end;) {
    off_t data = ::lseek(rest.fd(), at, SEEK_DATA);
    // ENXIO means that no data follows `at`, only a hole up to the end. Any other refusal is taken
    // as a file system that cannot tell, and the stretch is copied as data.
    if (data < 0 && errno == ENXIO) break;
    if (data < 0) data = at;
    off_t hole = ::lseek(rest.fd(), data, SEEK_HOLE);
    if (hole <= data || hole > end) hole = end;
    copyRange(rest, data, hole, target, shift, targetPath);
    written = hole + shift;
    at = hole;
  }
  // A hole at the end is never written, so the length must be set: with end 200000, shift 60 and
  // the last data ending at 150000, `written` is 150060 and the file is extended to 200060.
  if (written < end + shift && ::ftruncate(target, end + shift) != 0) fail(errno, targetPath);
}

}  // namespace melvorin
