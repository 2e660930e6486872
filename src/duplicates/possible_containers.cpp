#include "duplicates/possible_containers.h"

#include <algorithm>
#include <cstdint>

#include "duplicates/chosen_pieces.h"
#include "duplicates/chunked_work.h"

namespace melvorin {

namespace {

using chosen_pieces::forChosenPieces;
using chosen_pieces::PieceScratch;
constexpr std::uint32_t kSeveralPlaces = PossibleContainers::kAnyPlace;

// A chosen piece of a text, once per text: its place there, or kSeveralPlaces.
struct PieceOfText {
  std::uint32_t piece;
  std::uint32_t text;
  std::uint32_t place;
};

// By piece, in place: the pieces of long texts may take much of the room used. Spread by their high 8
// bits first (few enough places to write to for the caches), then each part sorted.
void sortByPiece(std::vector<PieceOfText>& pieces) {
  constexpr int kHighBits = 8;
  constexpr std::size_t kParts = std::size_t{1} << kHighBits;
  const auto partOf = [](const PieceOfText& p) { return static_cast<std::size_t>(p.piece >> (32 - kHighBits)); };
  std::vector<std::size_t> start(kParts + 1, 0);
  for (const PieceOfText& p : pieces) ++start[partOf(p) + 1];
  for (std::size_t d = 1; d <= kParts; ++d) start[d] += start[d - 1];
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t part = 0; part < kParts; ++part)
    while (next[part] < start[part + 1]) {
      PieceOfText& p = pieces[next[part]];
      if (const std::size_t home = partOf(p); home == part)
        ++next[part];
      else
        std::swap(p, pieces[next[home]++]);
    }
  chunkedWork(kParts, 16, [&](std::size_t, std::size_t first, std::size_t end) {
    for (std::size_t part = first; part < end; ++part)
      std::sort(pieces.begin() + static_cast<std::ptrdiff_t>(start[part]),
                pieces.begin() + static_cast<std::ptrdiff_t>(start[part + 1]),
                [](const PieceOfText& a, const PieceOfText& b) { return a.piece < b.piece; });
  });
}

// Where text t, which holds the piece at `tPlace`, may start in u, which holds it at `uPlace`; false if
// it cannot occur there. A piece that t holds once and u at one place only fixes where t would start; one
// that t holds more often cannot lie at one place only in u if t occurs there.
bool placeIn(std::uint32_t tPlace, std::size_t tLength, std::uint32_t uPlace, std::size_t uLength,
             std::uint32_t& start) {
  if (uPlace == kSeveralPlaces) {
    start = PossibleContainers::kAnyPlace;
    return true;
  }
  if (tPlace == kSeveralPlaces || uPlace < tPlace || uPlace - tPlace + tLength > uLength) return false;
  start = uPlace - tPlace;
  return true;
}

}  // namespace

PossibleContainers possibleContainers(const std::vector<std::string_view>& texts) {
  // The chosen pieces of every text, each once per text, in the order of the texts: counted first, so
  // that they take one block of the exact size.
  const std::size_t chunk = 256;
  const auto piecesOf = [&](std::size_t t, PieceScratch& scratch, std::vector<PieceOfText>& ofText) {
    ofText.clear();
    // A run of one letter chooses the same piece at every place: told at once.
    forChosenPieces(texts[t], scratch, [&](std::uint32_t piece, std::uint32_t place) {
      if (!ofText.empty() && ofText.back().piece == piece)
        ofText.back().place = kSeveralPlaces;
      else
        ofText.push_back({piece, static_cast<std::uint32_t>(t), place});
    });
    std::sort(ofText.begin(), ofText.end(), [](const PieceOfText& a, const PieceOfText& b) {
      return a.piece != b.piece ? a.piece < b.piece : a.place < b.place;
    });
    std::size_t kept = 0;
    for (std::size_t p = 0; p < ofText.size();) {
      std::size_t next = p + 1;
      while (next < ofText.size() && ofText[next].piece == ofText[p].piece) ++next;
      ofText[kept++] = {ofText[p].piece, ofText[p].text, next - p == 1 ? ofText[p].place : kSeveralPlaces};
      p = next;
    }
    ofText.resize(kept);
  };
  std::vector<std::size_t> startOf(texts.size() + 1, 0);
  chunkedWork(texts.size(), chunk, [&](std::size_t, std::size_t first, std::size_t end) {
    PieceScratch scratch;
    std::vector<PieceOfText> ofText;
    for (std::size_t t = first; t < end; ++t) {
      piecesOf(t, scratch, ofText);
      startOf[t + 1] = ofText.size();
    }
  });
  for (std::size_t t = 1; t <= texts.size(); ++t) startOf[t] += startOf[t - 1];
  std::vector<PieceOfText> pieces(startOf.back());
  chunkedWork(texts.size(), chunk, [&](std::size_t, std::size_t first, std::size_t end) {
    PieceScratch scratch;
    std::vector<PieceOfText> ofText;
    for (std::size_t t = first; t < end; ++t) {
      piecesOf(t, scratch, ofText);
      std::copy(ofText.begin(), ofText.end(), pieces.begin() + static_cast<std::ptrdiff_t>(startOf[t]));
    }
  });
  startOf = {};
  sortByPiece(pieces);

  // For each text, its piece shared by the fewest texts: where those texts start among the pieces, and
  // where the text's own lies.
  constexpr std::uint32_t kNoPiece = 0xFFFFFFFF;
  std::vector<std::uint32_t> fewest(texts.size(), kNoPiece), fewestAt(texts.size(), 0), own(texts.size(), 0);
  for (std::size_t first = 0; first < pieces.size();) {
    std::size_t end = first + 1;
    while (end < pieces.size() && pieces[end].piece == pieces[first].piece) ++end;
    const auto sharing = static_cast<std::uint32_t>(end - first);
    for (std::size_t p = first; p < end; ++p)
      if (sharing < fewest[pieces[p].text]) {
        fewest[pieces[p].text] = sharing;
        fewestAt[pieces[p].text] = static_cast<std::uint32_t>(first);
        own[pieces[p].text] = static_cast<std::uint32_t>(p);
      }
    first = end;
  }

  PossibleContainers containers;
  containers.anywhere.assign(texts.size(), false);
  containers.start.assign(texts.size() + 1, 0);
  for (std::size_t t = 0; t < texts.size(); ++t) {
    containers.start[t] = static_cast<std::uint32_t>(containers.listed.size());
    if (fewest[t] == kNoPiece || fewest[t] > kMostListedContainers + 1) {
      containers.anywhere[t] = true;
      continue;
    }
    const std::uint32_t tPlace = pieces[own[t]].place;
    for (std::uint32_t p = fewestAt[t]; p < fewestAt[t] + fewest[t]; ++p) {
      const std::string_view u = texts[pieces[p].text];
      std::uint32_t start = 0;
      if (u.size() > texts[t].size() && placeIn(tPlace, texts[t].size(), pieces[p].place, u.size(), start))
        containers.listed.push_back({pieces[p].text, start});
    }
  }
  containers.start[texts.size()] = static_cast<std::uint32_t>(containers.listed.size());
  return containers;
}

}  // namespace melvorin
