#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace melvorin {

// Writes a zip archive front to back into `out`, each entry deflated as its bytes come, so that a part
// of any size costs only a buffer. Sizes and checksums follow each entry's data; an entry that may reach
// 4 GiB is written in the 64-bit form. Throws Failure when the output fails.
class ZipStreamWriter {
 public:
  explicit ZipStreamWriter(const PieceWriter& out);
  ~ZipStreamWriter();
  ZipStreamWriter(const ZipStreamWriter&) = delete;
  ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;

  // `mayBeHuge`: the entry may hold 4 GiB or more.
  void begin(const std::string& name, bool mayBeHuge = false);
  void write(std::string_view bytes);
  void end();
  // The central directory; the archive is whole after it.
  void finish();

 private:
  struct Entry {
    std::string name;
    std::uint64_t offset = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    bool huge = false;
  };

  void emit(std::string_view bytes);
  void flush();
  void deflateInput(int flush);

  const PieceWriter& out_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  std::vector<Entry> entries_;
  z_stream stream_{};
  bool streamReady_ = false;
  std::vector<unsigned char> deflated_;
};

}  // namespace melvorin
