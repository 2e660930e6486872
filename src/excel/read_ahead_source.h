#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "excel/xml_scanner.h"

namespace melvorin {

// Reads another source on a thread of its own, a few chunks ahead of whoever reads this one, so that
// inflating a part and scanning it overlap. What the other source throws is thrown here, in its turn.
class ReadAheadSource : public XmlSource {
 public:
  explicit ReadAheadSource(XmlSource& source);
  // Stops the reading thread, which may be in the middle of a read, and waits for it.
  ~ReadAheadSource() override;
  ReadAheadSource(const ReadAheadSource&) = delete;
  ReadAheadSource& operator=(const ReadAheadSource&) = delete;

  std::size_t read(char* into, std::size_t size) override;

 private:
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t taken = 0;
  };
  static constexpr std::size_t kChunkBytes = 256 * 1024;

  void readAhead();

  XmlSource& source_;
  std::array<Chunk, 3> chunks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_: the full chunks from first_ on, round the ring.
  std::size_t first_ = 0;
  std::size_t full_ = 0;
  bool ended_ = false;
  bool stopped_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace melvorin
