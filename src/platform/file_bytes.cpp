/*
 * Holds bytes in a private anonymous mapping of capacity_ bytes: reserve() maps or enlarges it, a
 * move hands it over and leaves the source empty, and release() unmaps it.
 */
#include "platform/file_bytes.h"

#include <sys/mman.h>

#include <utility>

namespace melvorin {

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

bool FileBytes::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return true;
  void* memory = data_ == nullptr
                     ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                     : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
  // A failed mremap() leaves the old mapping and its contents as they were. After success the
  // address may differ, so pointers taken earlier from data() or view() no longer hold.
  if (memory == MAP_FAILED) return false;
  data_ = static_cast<char*>(memory);
  capacity_ = capacity;
  return true;
}

}  // namespace melvorin
