#include "duplicates/containable_texts.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace melvorin {

namespace {

constexpr std::size_t kPieceLength = 32;
// About one piece in eight is looked at: enough to find one seen once in a long text that occurs nowhere
// else, and few enough that the marks stay in the cache.
constexpr std::uint64_t kSampleMask = 7;
constexpr std::uint64_t kBase = 0x100000001B3;

constexpr std::uint64_t baseToThePieceLength() {
  std::uint64_t power = 1;
  for (std::size_t i = 0; i < kPieceLength; ++i) power *= kBase;
  return power;
}
constexpr std::uint64_t kDroppedFactor = baseToThePieceLength();

std::uint64_t mixed(std::uint64_t hash) {
  hash ^= hash >> 31;
  hash *= 0xBF58476D1CE4E5B9;
  return hash ^ (hash >> 29);
}

// Calls `visit(hash)` for the chosen pieces of `text`, in order, while it returns true.
template <typename Visit>
void forChosenPieces(std::string_view text, Visit&& visit) {
  if (text.size() < kPieceLength) return;
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < kPieceLength; ++i) hash = hash * kBase + static_cast<unsigned char>(text[i]);
  for (std::size_t end = kPieceLength;; ++end) {
    const std::uint64_t piece = mixed(hash);
    if ((piece & kSampleMask) == 0 && !visit(piece >> 3)) return;
    if (end == text.size()) return;
    hash = hash * kBase + static_cast<unsigned char>(text[end]) -
           kDroppedFactor * static_cast<unsigned char>(text[end - kPieceLength]);
  }
}

class Marks {
 public:
  explicit Marks(std::size_t slots) : mask_(slots - 1), words_((slots + 63) / 64) {}
  // Marks the slot and tells whether it was marked before.
  bool mark(std::uint64_t piece) {
    const std::uint64_t slot = piece & mask_;
    std::uint64_t& word = words_[slot / 64];
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    const bool before = (word & bit) != 0;
    word |= bit;
    return before;
  }
  bool marked(std::uint64_t piece) const {
    const std::uint64_t slot = piece & mask_;
    return (words_[slot / 64] >> (slot % 64) & 1) != 0;
  }

 private:
  std::uint64_t mask_;
  std::vector<std::uint64_t> words_;
};

}  // namespace

std::vector<bool> mayOccurInAnother(const std::vector<std::string_view>& texts) {
  std::size_t pieces = 0;
  for (const std::string_view text : texts)
    if (text.size() >= kPieceLength) pieces += text.size() - kPieceLength + 1;
  // About eight slots for each chosen piece, so that few pieces seen once share a slot with another.
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(pieces, 4096));
  Marks seen(slots), seenTwice(slots);
  for (const std::string_view text : texts)
    forChosenPieces(text, [&](std::uint64_t piece) {
      if (seen.mark(piece)) seenTwice.mark(piece);
      return true;
    });
  std::vector<bool> may(texts.size(), true);
  for (std::size_t t = 0; t < texts.size(); ++t)
    forChosenPieces(texts[t], [&](std::uint64_t piece) -> bool { return may[t] = seenTwice.marked(piece); });
  return may;
}

}  // namespace melvorin
