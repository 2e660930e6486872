#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Pieces of a text chosen by their content alone, so that a text and its occurrence in another choose the
// same pieces at the same places (the pieces are the texts of kPieceLength characters that start at each
// place, told apart by a hash). Every kWindow places one after the other hold a chosen one at least.
namespace melvorin::chosen_pieces {

inline constexpr std::size_t kPieceLength = 32;
// About one piece in 32 is looked at: a long text that occurs nowhere else still has many, and the list
// of them stays small.
inline constexpr int kSampleBits = 5;
// So that no text escapes the sample by what it holds, within every stretch of text where none is looked
// at, the piece of the least hash among every run of this many that start one after the other is looked
// at too (the last of equal ones). A text and its occurrence elsewhere choose the same pieces there as
// well: the places of a stretch of the one lie in a stretch of the other.
inline constexpr std::size_t kWindow = 64;
inline constexpr std::uint64_t kBase = 0x100000001B3;

constexpr std::uint64_t baseToThePieceLength() {
  std::uint64_t power = 1;
  for (std::size_t i = 0; i < kPieceLength; ++i) power *= kBase;
  return power;
}
inline constexpr std::uint64_t kDroppedFactor = baseToThePieceLength();

inline std::uint64_t mixed(std::uint64_t hash) {
  hash ^= hash >> 31;
  hash *= 0xBF58476D1CE4E5B9;
  return hash ^ (hash >> 29);
}

// The hashes of the pieces of a text, and the least of runs of them, kept from one text to the next.
struct PieceScratch {
  std::vector<std::uint64_t> hashes;
  // Per place of a stretch: the place of the least hash from there to the end of its block of kWindow
  // places, and from the start of its block to there (the later of equal ones).
  std::vector<std::uint32_t> leastToBlockEnd, leastFromBlockStart;
};

inline bool sampled(std::uint64_t piece) { return (piece & ((1u << kSampleBits) - 1)) == 0; }
inline std::uint32_t pieceOf(std::uint64_t piece) { return static_cast<std::uint32_t>(piece >> 32); }

// Calls `visit(piece, place)` for the pieces of least hash among every kWindow places that start one
// after the other in the places from `first` to `end`, each place once.
template <typename Visit>
void forLeastPieces(std::size_t first, std::size_t end, PieceScratch& scratch, Visit& visit) {
  const std::vector<std::uint64_t>& hashes = scratch.hashes;
  // The least of a run spans at most two blocks: the least from its start to the end of the first block,
  // and from the start of the second to its end. The least so far is kept at hand, so that one place does
  // not wait for the one before it.
  std::vector<std::uint32_t>& toEnd = scratch.leastToBlockEnd;
  std::vector<std::uint32_t>& fromStart = scratch.leastFromBlockStart;
  toEnd.resize(end - first);
  fromStart.resize(end - first);
  std::uint64_t leastHash = 0;
  std::uint32_t least = 0;
  for (std::size_t i = 0; i < end - first; ++i) {
    if (i % kWindow == 0 || hashes[first + i] <= leastHash) {
      leastHash = hashes[first + i];
      least = static_cast<std::uint32_t>(first + i);
    }
    fromStart[i] = least;
  }
  for (std::size_t i = end - first; i-- > 0;) {
    if (i + 1 == end - first || (i + 1) % kWindow == 0 || hashes[first + i] < leastHash) {
      leastHash = hashes[first + i];
      least = static_cast<std::uint32_t>(first + i);
    }
    toEnd[i] = least;
  }
  std::uint32_t lastChosen = 0xFFFFFFFF;
  for (std::size_t i = 0; i + kWindow <= end - first; ++i) {
    const std::uint32_t left = toEnd[i], right = fromStart[i + kWindow - 1];
    const std::uint32_t chosen = hashes[right] <= hashes[left] ? right : left;
    if (chosen == lastChosen) continue;
    lastChosen = chosen;
    visit(pieceOf(hashes[chosen]), chosen);
  }
}

// Calls `visit(piece, place)` for the chosen pieces of `text`, each place once.
template <typename Visit>
void forChosenPieces(std::string_view text, PieceScratch& scratch, Visit&& visit) {
  if (text.size() < kPieceLength) return;
  const std::size_t places = text.size() - kPieceLength + 1;
  std::vector<std::uint64_t>& hashes = scratch.hashes;
  hashes.resize(places);
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < kPieceLength; ++i) hash = hash * kBase + static_cast<unsigned char>(text[i]);
  std::size_t stretch = 0;  // where the places since the last one looked at start
  for (std::size_t place = 0;; ++place) {
    hashes[place] = mixed(hash);
    if (sampled(hashes[place])) {
      visit(pieceOf(hashes[place]), static_cast<std::uint32_t>(place));
      if (place - stretch >= kWindow) forLeastPieces(stretch, place, scratch, visit);
      stretch = place + 1;
    }
    const std::size_t end = place + kPieceLength;
    if (end == text.size()) break;
    hash =
        hash * kBase + static_cast<unsigned char>(text[end]) - kDroppedFactor * static_cast<unsigned char>(text[place]);
  }
  if (places - stretch >= kWindow) forLeastPieces(stretch, places, scratch, visit);
}

}  // namespace melvorin::chosen_pieces
