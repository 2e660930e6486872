/*
 * Reads one named stream out of a compound file held in memory. open() must succeed before
 * stream() is called: it checks the header, gathers the allocation table, and through it loads the
 * directory, the table of small sectors and the stream that holds them. stream() then looks the
 * name up in the directory and follows the sector chain from its entry, through the ordinary or
 * the small sectors depending on the size. Damaged links end in a failure result rather than in a
 * read outside the file.
 */
#include "excel/compound_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace melvorin {

namespace {

// Besides ending a chain, this value bounds the sector numbers: it and anything above it name no
// sector.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint8_t kStreamEntry = 2;

// Lowest byte first, whatever the byte order of the machine. There is no bounds check here, so the
// caller must know that four bytes follow `at`.
std::uint32_t u32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}
std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

class CompoundFile {
 public:
  explicit CompoundFile(std::string_view file) : file_(file) {}

  bool open() {
    // 512 bytes cover all header reads below: the last of the 109 table places starts at 0x4C +
    // 108 * 4 = 508 and ends at 512.
    if (file_.size() < 512 || file_.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
      return false;
    const int shift = u16(file_, 0x1E);
    const int miniShift = u16(file_, 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) return false;
    // A shift of 9 gives sectors of 512 bytes, 12 gives 4096.
    sectorSize_ = std::size_t{1} << shift;
    miniSectorSize_ = std::size_t{1} << miniShift;
    const std::uint32_t fatSectors = u32(file_, 0x2C);
    miniCutoff_ = u32(file_, 0x38);
    // The sectors of the allocation table: 109 named in the header, the rest in a chain of their own.
    std::vector<std::uint32_t> fatPlaces;
    for (std::size_t i = 0; i < 109 && fatPlaces.size() < fatSectors; ++i)
      fatPlaces.push_back(u32(file_, 0x4C + i * 4));
    std::uint32_t more = u32(file_, 0x44);
    // The last four bytes of such a sector link to the next one, so a 512-byte sector yields 127
    // places and a link. The hop count stops a circle even when the header claims a huge table.
    for (std::size_t hops = 0; fatPlaces.size() < fatSectors && more < kEndOfChain; ++hops) {
      const std::string_view sector = sectorAt(more);
      if (sector.empty() || hops > sectorCount()) return false;
      for (std::size_t i = 0; i + 4 < sectorSize_ && fatPlaces.size() < fatSectors; i += 4)
        fatPlaces.push_back(u32(sector, i));
      more = u32(sector, sectorSize_ - 4);
    }
    if (fatPlaces.size() < fatSectors) return false;
    // The order of the places matters: entry n of the joined table is the sector that follows
    // sector n.
    for (const std::uint32_t place : fatPlaces) {
      const std::string_view sector = sectorAt(place);
      if (sector.empty()) return false;
      for (std::size_t i = 0; i < sectorSize_; i += 4) fat_.push_back(u32(sector, i));
    }
    if (!chain(u32(file_, 0x30), fat_, directory_)) return false;
    if (directory_.size() < kEntrySize) return false;
    std::string miniTable;
    if (!chain(u32(file_, 0x3C), fat_, miniTable)) return false;
    for (std::size_t i = 0; i + 4 <= miniTable.size(); i += 4) miniFat_.push_back(u32(miniTable, i));
    // The root entry's stream holds the small streams.
    return chain(u32(directory_, 0x74), fat_, miniStream_, true);
  }

  std::optional<std::string> stream(std::string_view name) const {
    for (std::size_t at = 0; at + kEntrySize <= directory_.size(); at += kEntrySize) {
      const std::string_view entry(directory_.data() + at, kEntrySize);
      // The entries are searched in file order, and the first stream entry with the name decides
      // the result.
      if (static_cast<std::uint8_t>(entry[0x42]) != kStreamEntry || !nameIs(entry, name)) continue;
      const std::uint32_t size = u32(entry, 0x78);
      std::string bytes;
      // A stream shorter than the cutoff lies in small sectors, and its start number counts those
      // instead of the file's sectors.
      const bool small = size < miniCutoff_;
      if (small ? !miniChain(u32(entry, 0x74), bytes) : !chain(u32(entry, 0x74), fat_, bytes)) return std::nullopt;
      // A chain delivers whole sectors, so the tail is cut off: 5000 bytes in sectors of 512
      // arrive as ten sectors, 5120 bytes. Fewer bytes than the entry states means a damaged file.
      if (bytes.size() < size) return std::nullopt;
      bytes.resize(size);
      return bytes;
    }
    return std::nullopt;
  }

 private:
  std::size_t sectorCount() const { return file_.size() / sectorSize_; }

  std::string_view sectorAt(std::uint32_t index) const {
    // The header takes the place of one sector, hence the + 1: with 512-byte sectors, sector 2
    // starts at 1536.
    const std::size_t offset = (static_cast<std::size_t>(index) + 1) * sectorSize_;
    if (index >= kEndOfChain || offset + sectorSize_ > file_.size()) return {};
    return file_.substr(offset, sectorSize_);
  }

  // The sectors of a chain, in order; a chain that leaves the file or runs in a circle is damaged.
  bool chain(std::uint32_t start, const std::vector<std::uint32_t>& table, std::string& bytes,
             bool emptyAllowed = true) const {
    // A start that is already an end or free mark gives no bytes and still succeeds, as for a file
    // without small streams.
    for (std::size_t hops = 0; start != kEndOfChain && start != kFreeSector; ++hops) {
      const std::string_view sector = sectorAt(start);
      if (sector.empty() || start >= table.size() || hops > table.size()) return false;
      bytes.append(sector);
      start = table[start];
    }
    return emptyAllowed || !bytes.empty();
  }

  // Works like chain(), but on the loaded small-sector stream, which has no header to skip: with
  // 64-byte sectors, number 3 starts at 192.
  bool miniChain(std::uint32_t start, std::string& bytes) const {
    for (std::size_t hops = 0; start != kEndOfChain && start != kFreeSector; ++hops) {
      const std::size_t offset = static_cast<std::size_t>(start) * miniSectorSize_;
      if (start >= miniFat_.size() || hops > miniFat_.size() || offset + miniSectorSize_ > miniStream_.size())
        return false;
      bytes.append(miniStream_, offset, miniSectorSize_);
      start = miniFat_[start];
    }
    return true;
  }

  static bool nameIs(std::string_view entry, std::string_view name) {
    const std::size_t length = u16(entry, 0x40);
    // The stored length counts bytes of UTF-16 with the closing zero, so "Workbook" needs (8 + 1)
    // * 2 = 18. The name field holds 64 bytes at most.
    if (length != (name.size() + 1) * 2 || length > 64) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const std::uint16_t unit = u16(entry, i * 2);
      const auto wanted = static_cast<unsigned char>(name[i]);
      // Flipping bit 0x20 changes the case of an ASCII letter: "W" is 0x57 and "w" is 0x77.
      if (unit != wanted && unit != (wanted ^ 0x20u)) return false;
    }
    return true;
  }

  // Only a view: the bytes must outlive this object. The streams handed out are copies of their
  // own.
  std::string_view file_;
  std::size_t sectorSize_ = 512;
  std::size_t miniSectorSize_ = 64;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::string directory_;
  std::string miniStream_;
};

}  // namespace

std::optional<std::string> compoundFileStream(std::string_view file, std::string_view name) {
  CompoundFile compound(file);
  if (!compound.open()) return std::nullopt;
  return compound.stream(name);
}

}  // namespace melvorin
