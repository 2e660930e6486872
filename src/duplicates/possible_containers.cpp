#include "duplicates/possible_containers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

#include "duplicates/chunked_work.h"

namespace melvorin {

namespace {

constexpr std::size_t kPieceLength = 32;
// About one piece in 32 is looked at: a long text that occurs nowhere else still has many, and the table
// of the texts that have them stays small.
constexpr int kSampleBits = 5;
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
    if ((piece & ((1u << kSampleBits) - 1)) == 0 && !visit(piece >> kSampleBits)) return;
    if (end == text.size()) return;
    hash = hash * kBase + static_cast<unsigned char>(text[end]) -
           kDroppedFactor * static_cast<unsigned char>(text[end - kPieceLength]);
  }
}

constexpr std::uint32_t kNoText = 0xFFFFFFFF;
constexpr std::uint32_t kManyTexts = 0xFFFFFFFE;

// The first two texts seen with a piece, the second kManyTexts once a third one came. One word, so that
// threads can add to it at once.
struct Seen {
  std::uint32_t first = kNoText;
  std::uint32_t second = kNoText;

  static Seen of(std::uint64_t word) {
    return {static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(word >> 32)};
  }
  std::uint64_t word() const { return std::uint64_t{second} << 32 | first; }

  Seen with(std::uint32_t text) const {
    if (first == kNoText) return {text, second};
    if (first == text || second == text || second == kManyTexts) return *this;
    return {first, second == kNoText ? text : kManyTexts};
  }
};

void addText(std::atomic<std::uint64_t>& slot, std::uint32_t text) {
  std::uint64_t before = slot.load(std::memory_order_relaxed);
  for (;;) {
    const std::uint64_t after = Seen::of(before).with(text).word();
    if (after == before || slot.compare_exchange_weak(before, after, std::memory_order_relaxed)) return;
  }
}

}  // namespace

std::vector<int> possibleContainers(const std::vector<std::string_view>& texts) {
  std::size_t pieces = 0;
  for (const std::string_view text : texts)
    if (text.size() >= kPieceLength) pieces += text.size() - kPieceLength + 1;
  // About two slots for each chosen piece.
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(pieces >> (kSampleBits - 1), 4096));
  std::vector<std::atomic<std::uint64_t>> seen(slots);
  for (std::atomic<std::uint64_t>& slot : seen) slot.store(Seen{}.word(), std::memory_order_relaxed);
  chunkedWork(texts.size(), 256, [&](std::size_t, std::size_t first, std::size_t end) {
    for (std::size_t t = first; t < end; ++t)
      forChosenPieces(texts[t], [&](std::uint64_t piece) {
        addText(seen[piece & (slots - 1)], static_cast<std::uint32_t>(t));
        return true;
      });
  });
  // Each piece seen in only two texts names the one other text; a piece seen in one, or two pieces that
  // name different texts, rule all out.
  std::vector<int> containers(texts.size(), kInAnyText);
  chunkedWork(texts.size(), 256, [&](std::size_t, std::size_t first, std::size_t end) {
    for (std::size_t t = first; t < end; ++t)
      forChosenPieces(texts[t], [&](std::uint64_t piece) {
        const Seen with = Seen::of(seen[piece & (slots - 1)].load(std::memory_order_relaxed));
        if (with.second == kManyTexts) return true;
        const int other =
            with.second == kNoText ? kInNoOtherText : static_cast<int>(with.first == t ? with.second : with.first);
        containers[t] = containers[t] == kInAnyText || containers[t] == other ? other : kInNoOtherText;
        return containers[t] != kInNoOtherText;
      });
  });
  return containers;
}

}  // namespace melvorin
