#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace melvorin {

// Finds an edge of a graph being built by its state and byte in one look-up, whatever the number of the
// state's edges. Open addressing, at most three quarters full. The edges themselves lie elsewhere; `byteOf(edge)` tells
// an edge's byte.
class EdgeIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // The edge of `state` with `byte`, or kNone.
  template <typename ByteOf>
  std::uint32_t find(std::uint32_t state, unsigned char byte, const ByteOf& byteOf) const {
    if (slots_.empty()) return kNone;
    for (std::size_t at = slotOf(state, byte);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.edge == kNone) return kNone;
      if (slot.state == state && byteOf(slot.edge) == byte) return slot.edge;
    }
  }
  // Adds an edge that find() does not know yet.
  template <typename ByteOf>
  void insert(std::uint32_t state, unsigned char byte, std::uint32_t edge, const ByteOf& byteOf) {
    if (4 * (used_ + 1) > 3 * slots_.size()) {
      std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()), Slot{});
      old.swap(slots_);
      for (const Slot& slot : old)
        if (slot.edge != kNone) place(slot, byteOf(slot.edge));
    }
    place({state, edge}, byte);
    ++used_;
  }

 private:
  struct Slot {
    std::uint32_t state = 0;
    std::uint32_t edge = kNone;
  };

  std::size_t slotOf(std::uint32_t state, unsigned char byte) const {
    std::uint64_t key = (std::uint64_t{state} << 8 | byte) * 0x9E3779B97F4A7C15;
    key ^= key >> 29;
    return static_cast<std::size_t>(key) & (slots_.size() - 1);
  }
  void place(Slot slot, unsigned char byte) {
    std::size_t at = slotOf(slot.state, byte);
    while (slots_[at].edge != kNone) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace melvorin
