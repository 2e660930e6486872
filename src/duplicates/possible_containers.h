#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace melvorin {

// Where each text of a list may occur, besides in itself: in any other text, or only in the few longer
// texts listed (none: in no other). A text occurs in another only if every piece of it does; pieces are
// chosen by their content, so that a text and its occurrence elsewhere choose the same ones, and a text
// long enough has some whatever it holds. The texts that share the piece of a text seen in the fewest
// texts are the only ones it can occur in, and where that piece lies in each of them tells where the text
// would start. Pieces are told apart by a hash, so two pieces may pass for one: the answer errs only
// towards more texts and more places.
struct PossibleContainers {
  // A listed text, and where in it the text may start (kAnyPlace: it may start anywhere in it).
  struct Listed {
    std::uint32_t text;
    std::uint32_t at;
  };
  static constexpr std::uint32_t kAnyPlace = 0xFFFFFFFF;

  std::vector<bool> anywhere;
  // The listed texts of text t lie from start[t] to start[t + 1] in `listed`.
  std::vector<std::uint32_t> start;
  std::vector<Listed> listed;
};

// At most this many texts are listed; a text that may occur in more may occur anywhere.
inline constexpr std::size_t kMostListedContainers = 64;

PossibleContainers possibleContainers(const std::vector<std::string_view>& texts);

}  // namespace melvorin
