#pragma once

#include <cstddef>
#include <string_view>

namespace melvorin {

// A file's bytes in memory, in a mapping of their own that grows without copying. Its pages are not
// filled when it is made: a big file is read in pieces by several threads, and each then takes the
// fresh pages it writes, where filling them first would do it all on one thread. read() rather than a
// mapping of the file itself, so that a failing disk or share gives an error, not a crash.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  ~FileBytes();

  std::string_view view() const { return {data_, size_}; }

  // Room for at least `capacity` bytes in all, keeping those held; false when the memory is not there.
  bool reserve(std::size_t capacity);
  char* data() { return data_; }
  std::size_t capacity() const { return capacity_; }
  // The first `size` bytes of the room (at most capacity()) are the contents.
  void setSize(std::size_t size) { size_ = size; }

 private:
  void release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace melvorin
