#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "duplicates/edge_index.h"

namespace melvorin {

// The suffix automaton of a set of texts: it reads every substring of them, with one state per class of
// substrings that end at the same places, linked to the class of their longest shorter suffix. About two
// states and three edges per character added.
class SubstringAutomaton {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  static constexpr std::uint32_t kRoot = 0;

  SubstringAutomaton();

  // Adds `text`; returns where it ends (as read() would now; see there).
  struct Place;
  Place add(std::string_view text);
  // Lays the edges out for reading; nothing can be added after.
  void freeze();

  std::size_t stateCount() const { return states_.size() - (frozen_ ? 1 : 0); }
  std::uint32_t length(std::uint32_t state) const { return states_[state].length; }
  // The state of the longest shorter suffix; kNone for the root.
  std::uint32_t suffixLink(std::uint32_t state) const { return states_[state].link; }

  // Reading a text: the state of the longest end of what was read that occurs in an added text, and that
  // end's length.
  struct Place {
    std::uint32_t state = SubstringAutomaton::kRoot;
    std::uint32_t length = 0;
  };
  Place next(Place place, char byte) const;
  // Where `text` ends when read from the root; state kNone when it occurs in no added text. A text added
  // later that does not contain it leaves it there.
  Place read(std::string_view text) const;

 private:
  struct State {
    std::uint32_t length;
    std::uint32_t link;
    std::uint32_t firstEdge;
    std::uint32_t table = kNone;  // a state with many edges also has a table of them in tables_
    // The state's first edge, kept here: most states have one, and reading it then takes no second look-up.
    std::uint32_t firstTarget = kNone;
    unsigned char firstByte = 0;
  };
  struct Edge {
    std::uint32_t target;
    std::uint32_t next;  // the state's next edge while texts are added
    unsigned char byte;
  };

  std::uint32_t target(std::uint32_t state, unsigned char byte) const;
  void setTarget(std::uint32_t state, unsigned char byte, std::uint32_t to);
  void addEdge(std::uint32_t state, unsigned char byte, std::uint32_t to);
  // For a frozen automaton.
  void addTable(std::uint32_t state);
  auto byteOfEdge() const {
    return [this](std::uint32_t edge) { return edges_[edge].byte; };
  }
  std::uint32_t newState(std::uint32_t length);
  std::uint32_t cloneOf(std::uint32_t state, std::uint32_t length);
  std::uint32_t extend(std::uint32_t last, unsigned char byte);

  std::vector<State> states_;
  // A state's edges after its first: while texts are added, they form a list and are found through
  // index_; once frozen, they lie from the state's firstEdge to the next state's, ordered by byte. The root
  // and, once frozen, the states with the most edges also have a table of all their edges.
  bool frozen_ = false;
  std::vector<Edge> edges_;
  EdgeIndex index_;
  std::vector<std::array<std::uint32_t, 256>> tables_;
};

}  // namespace melvorin
