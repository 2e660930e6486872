#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace melvorin {

// A regular file open for reading, with its size and permission bits as it was opened.
class ReadOnlyFile {
 public:
  ReadOnlyFile(int fd, std::string path, std::uint64_t size, mode_t permissions);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;
  ~ReadOnlyFile();

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  std::uint64_t size() const { return size_; }
  mode_t permissions() const { return permissions_; }

  // The bytes from `offset` into `buffer`, as many as fit; fewer only at the end. Throws Failure.
  std::string_view readAt(std::uint64_t offset, std::span<char> buffer) const;

 private:
  int fd_;
  std::string path_;
  std::uint64_t size_;
  mode_t permissions_;
};

// Whether opening a file follows a symbolic link to it.
enum class LinkHandling { Follow, Refuse };

// Opens `path` without waiting on it (a FIFO or a device cannot hang the open) and keeps it only when it
// is a regular file; anything else throws Failure.
ReadOnlyFile openRegularFile(const std::string& path, LinkHandling links);

// Writes `prefix` and then the bytes of `rest` from `restFrom` to its end into `target` (open, empty),
// through the kernel where it can and a small buffer otherwise; holes in `rest` stay holes.
void writeJoined(int target, const std::string& targetPath, std::string_view prefix, const ReadOnlyFile& rest,
                 std::uint64_t restFrom);

}  // namespace melvorin
