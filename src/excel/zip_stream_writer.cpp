/*
 * Writes a ZIP archive front to back without ever returning to bytes already handed out. An entry
 * is opened by begin, filled by any number of write calls and closed by end, one entry at a time,
 * and finish comes once after the last. Checksum and sizes are known only after the data, so they
 * follow it in a descriptor and are repeated in the directory that finish writes. All output
 * passes through emit, whose running count supplies the offsets.
 */
#include "excel/zip_stream_writer.h"

#include <cerrno>

#include "platform/failure.h"

namespace melvorin {

namespace {

// Record signatures. put32 writes the low byte first, so this one appears as 50 4B 03 04,
// beginning with "PK".
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDataDescriptor = 0x08074b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kEndOfDirectory64 = 0x06064b50;
constexpr std::uint32_t kEndLocator64 = 0x07064b50;
// Flag bits: the checksum and sizes come after the data, and names are UTF-8.
constexpr std::uint16_t kSizesFollow = 0x0008, kUtf8Names = 0x0800;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1 January 1980
// In a 32-bit field this value says that the real number stands in a 64-bit one, so it cannot
// serve as a number itself.
constexpr std::uint32_t kNo32 = 0xFFFFFFFFu;
// The fastest deflate: a sheet is repetitive XML that even the lowest level shrinks to a tenth.
constexpr int kLevel = 1;
constexpr std::size_t kPiece = 1 << 20;

void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}
void put64(std::string& out, std::uint64_t value) {
  put32(out, static_cast<std::uint32_t>(value & kNo32));
  put32(out, static_cast<std::uint32_t>(value >> 32));
}
std::uint32_t narrow(std::uint64_t value) { return value >= kNo32 ? kNo32 : static_cast<std::uint32_t>(value); }

}  // namespace

ZipStreamWriter::ZipStreamWriter(const PieceWriter& out) : out_(out), deflated_(256 * 1024) {
  // Negative window bits make zlib produce bare deflate data without its own header and checksum,
  // as ZIP entries require.
  if (deflateInit2(&stream_, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw Failure::system(ENOMEM, {});
  streamReady_ = true;
}

ZipStreamWriter::~ZipStreamWriter() {
  if (streamReady_) deflateEnd(&stream_);
}

void ZipStreamWriter::emit(std::string_view bytes) {
  buffer_.append(bytes);
  // Counts buffered bytes as well as those handed out, so written_ is the archive offset of the
  // next byte.
  written_ += bytes.size();
  if (buffer_.size() >= kPiece) flush();
}

void ZipStreamWriter::flush() {
  if (buffer_.empty()) return;
  out_(buffer_);
  buffer_.clear();
}

void ZipStreamWriter::begin(const std::string& name, bool mayBeHuge) {
  // The offset is taken before the header is emitted, because the directory has to point at the
  // header's first byte.
  entries_.push_back({name, written_, 0, 0, 0, mayBeHuge});
  std::string header;
  put32(header, kLocalHeader);
  // The header leaves before any data is seen, so the caller must say beforehand whether 64-bit
  // sizes may be needed. Version 45 announces them, 20 is enough for deflate.
  put16(header, mayBeHuge ? 45 : 20);
  put16(header, kSizesFollow | kUtf8Names);
  put16(header, kDeflated);
  put16(header, 0);
  put16(header, kDosDate);
  put32(header, 0);
  put32(header, mayBeHuge ? kNo32 : 0);
  put32(header, mayBeHuge ? kNo32 : 0);
  put16(header, static_cast<std::uint16_t>(name.size()));
  // The 20 bytes are two for the id, two for the length and eight for each of the two sizes, which
  // stay zero here because the descriptor supplies them.
  put16(header, mayBeHuge ? 20 : 0);
  header += name;
  if (mayBeHuge) {
    put16(header, 0x0001);
    put16(header, 16);
    put64(header, 0);
    put64(header, 0);
  }
  emit(header);
}

void ZipStreamWriter::deflateInput(int mode) {
  Entry& entry = entries_.back();
  for (;;) {
    stream_.next_out = deflated_.data();
    stream_.avail_out = static_cast<uInt>(deflated_.size());
    const int result = deflate(&stream_, mode);
    const std::size_t produced = deflated_.size() - stream_.avail_out;
    entry.compressedSize += produced;
    emit(std::string_view(reinterpret_cast<const char*>(deflated_.data()), produced));
    // Without finishing, the work is done when the input is used up and room remains in the
    // output. A full output buffer may mean that zlib holds more, so another round is made.
    if (mode == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out != 0) return;
    if (result == Z_STREAM_ERROR) throw Failure::system(EINVAL, entry.name);
  }
}

void ZipStreamWriter::write(std::string_view bytes) {
  Entry& entry = entries_.back();
  while (!bytes.empty()) {
    // zlib counts its input in a uInt, so 5 GiB go in as five pieces of 1 GiB. The checksum runs
    // over the uncompressed bytes and carries on from piece to piece.
    const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    entry.crc = static_cast<std::uint32_t>(crc32(entry.crc, reinterpret_cast<const Bytef*>(bytes.data()), piece));
    entry.size += piece;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = piece;
    deflateInput(Z_NO_FLUSH);
    bytes.remove_prefix(piece);
  }
}

void ZipStreamWriter::end() {
  stream_.next_in = nullptr;
  stream_.avail_in = 0;
  deflateInput(Z_FINISH);
  // Makes the same stream ready for the next entry without allocating it again.
  deflateReset(&stream_);
  const Entry& entry = entries_.back();
  std::string descriptor;
  put32(descriptor, kDataDescriptor);
  put32(descriptor, entry.crc);
  // The width of the sizes must match what begin announced in the local header.
  if (entry.huge) {
    put64(descriptor, entry.compressedSize);
    put64(descriptor, entry.size);
  } else {
    put32(descriptor, narrow(entry.compressedSize));
    put32(descriptor, narrow(entry.size));
  }
  emit(descriptor);
}

void ZipStreamWriter::finish() {
  const std::uint64_t directoryStart = written_;
  for (const Entry& entry : entries_) {
    const bool sizes64 = entry.huge || entry.size >= kNo32 || entry.compressedSize >= kNo32;
    const bool offset64 = entry.offset >= kNo32;
    std::string extra;
    if (sizes64 || offset64) {
      put16(extra, 0x0001);
      // The length counts only the fields present: 16 for the sizes, 8 for the offset, 24 for
      // both.
      put16(extra, static_cast<std::uint16_t>((sizes64 ? 16 : 0) + (offset64 ? 8 : 0)));
      if (sizes64) {
        // The uncompressed size comes first here, while the fixed fields of the header below start
        // with the compressed one.
        put64(extra, entry.size);
        put64(extra, entry.compressedSize);
      }
      if (offset64) put64(extra, entry.offset);
    }
    std::string header;
    put32(header, kCentralHeader);
    put16(header, 45);
    put16(header, extra.empty() ? 20 : 45);
    put16(header, kSizesFollow | kUtf8Names);
    put16(header, kDeflated);
    put16(header, 0);
    put16(header, kDosDate);
    put32(header, entry.crc);
    put32(header, sizes64 ? kNo32 : narrow(entry.compressedSize));
    put32(header, sizes64 ? kNo32 : narrow(entry.size));
    put16(header, static_cast<std::uint16_t>(entry.name.size()));
    put16(header, static_cast<std::uint16_t>(extra.size()));
    put16(header, 0);
    put16(header, 0);
    put16(header, 0);
    put32(header, 0);
    put32(header, offset64 ? kNo32 : narrow(entry.offset));
    header += entry.name;
    header += extra;
    emit(header);
  }
  const std::uint64_t directorySize = written_ - directoryStart;
  std::string end;
  if (directoryStart >= kNo32 || directorySize >= kNo32) {
    const std::uint64_t record = written_;
    put32(end, kEndOfDirectory64);
    // Length of the rest of this record: two fields of 2 bytes, two of 4 and four of 8 make 44.
    put64(end, 44);
    put16(end, 45);
    put16(end, 45);
    put32(end, 0);
    put32(end, 0);
    put64(end, entries_.size());
    put64(end, entries_.size());
    put64(end, directorySize);
    put64(end, directoryStart);
    put32(end, kEndLocator64);
    put32(end, 0);
    // The locator gives the offset of the 64-bit record, which is why that was noted before the
    // record was emitted.
    put64(end, record);
    put32(end, 1);
  }
  put32(end, kEndOfDirectory);
  put16(end, 0);
  put16(end, 0);
  put16(end, static_cast<std::uint16_t>(entries_.size()));
  put16(end, static_cast<std::uint16_t>(entries_.size()));
  put32(end, narrow(directorySize));
  put32(end, narrow(directoryStart));
  put16(end, 0);
  emit(end);
  // Hands out what is left below the piece size. Without it the end of the directory would stay in
  // the buffer.
  flush();
}

}  // namespace melvorin
