/*
 * Writes a file by way of a temporary one and reads a file into mapped memory, reporting system
 * errors as errno values. A write goes through a fixed order: create the temporary file, copy the
 * permissions, produce the contents, flush, close, rename, then sync the folder. FileBytes keeps a
 * private mapping that grows as needed and is given back before the next read or on destruction.
 */
#include "store/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

// Owns one descriptor. Copying is ruled out because a second close could hit a number already
// given to another file.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can report a late write error, so the writer closes explicitly.
  int close() {
    const int result = ::close(fd_);
    // Forgotten even after a failed close, so that the destructor does not close the number again.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part of the bytes; the rest goes out in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.mlv" the part before the slash is empty, so the root is named explicitly.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Hidden, beside the target, and unique: created with O_EXCL so that no existing file is touched.
int createTemporary(const std::string& target, std::string& temporaryPath) {
  const std::size_t slash = target.rfind('/');
  const std::string folderPrefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For "/music/list.mlv" in process 42 the first try is "/music/.list.mlv.tmp42_0". Staying in
    // the same folder matters because a rename cannot cross file systems.
    temporaryPath = folderPrefix + "." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; the caller reads other errors from errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void syncFolder(const std::string& folder) {
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

int writeFileAtomically(const std::string& nativePath, std::string_view bytes) {
  return writeFileAtomically(nativePath, [bytes](const PieceWriter& write) { return write(bytes); });
}

int writeFileAtomically(const std::string& nativePath, const std::function<int(const PieceWriter&)>& produce) {
  std::string temporaryPath;
  FileDescriptor fd(createTemporary(nativePath, temporaryPath));
  if (fd.get() < 0) return errno;
  // The new file keeps the permissions of the one it replaces: a private list stays private.
  struct stat old {};
  // The mask drops the file type bits from the mode. With no old file, the mode given at creation
  // stays, less the umask.
  if (::stat(nativePath.c_str(), &old) == 0) ::fchmod(fd.get(), old.st_mode & 07777);
  int error = produce([&fd](std::string_view piece) { return writeAll(fd.get(), piece); });
  // The contents must reach the disk before the rename, or a power loss could leave the new name
  // on unfinished data.
  if (error == 0 && ::fdatasync(fd.get()) != 0) error = errno;
  const int closeError = fd.close();
  // The first error is the one reported; a close error counts only when nothing failed earlier.
  if (error == 0) error = closeError;
  if (error == 0 && ::rename(temporaryPath.c_str(), nativePath.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporaryPath.c_str());
    return error;
  }
  // Makes the rename itself durable. Its failure is not reported, as the new file is already in
  // place.
  syncFolder(folderOf(nativePath));
  return 0;
}

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

bool FileBytes::reserve(std::size_t capacity) {
  // The first call maps fresh memory; later ones enlarge it and may move it, which makes earlier
  // views of the bytes invalid.
  void* memory = data_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
                                  : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
  if (memory == MAP_FAILED) return false;
  data_ = static_cast<char*>(memory);
  capacity_ = capacity;
  return true;
}

int FileBytes::read(const std::string& nativePath, std::size_t limit) {
  release();
  const FileDescriptor fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  // One byte more than the size says, so that the end shows without growing; files can still grow.
  const auto expected = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  // At least 64 KiB, which also serves files that report size 0. A file of 100000 bytes gets
  // 100001, so the read after the last byte has room to return 0.
  if (!reserve(std::max<std::size_t>(std::min(limit, expected) + 1, 1 << 16))) return ENOMEM;
  while (size_ < limit) {
    if (size_ == capacity_ && !reserve(capacity_ * 2)) return ENOMEM;
    // Capped by the limit as well as by the room left, so the bytes kept never exceed `limit`.
    const ssize_t got = ::read(fd.get(), data_ + size_, std::min(capacity_, limit) - size_);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      release();
      return error;
    }
    if (got == 0) break;
    size_ += static_cast<std::size_t>(got);
  }
  return 0;
}

}  // namespace melvorin
