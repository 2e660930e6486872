/*
 * Builds a suffix automaton one character at a time, then packs it for reading. While texts are
 * added, a state's first edge sits in the state itself and later ones go into edges_, chained from
 * firstEdge and looked up through index_. freeze() sorts each state's chain into one contiguous
 * run and drops the index. target() answers in both phases, while setTarget(), addEdge() and
 * cloneOf() need the chains and so may run only before freeze().
 */
#include "duplicates/substring_automaton.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace melvorin {

namespace {

// Reading a text through the frozen automaton falls back to the states near the root most, and they have
// the most edges: the most crowded get a table of them, in at most 4 MB.
constexpr std::size_t kMostTables = 4096;
// With three edges or fewer, target() looks at no more than the one in the state and two in
// edges_, so a table of 1 KB is not spent on it.
constexpr std::uint32_t kFewestTabledEdges = 4;

}  // namespace

SubstringAutomaton::SubstringAutomaton() {
  newState(0);
  // The root has its table from the start, since every text added or read begins there;
  // setTarget() keeps it in step with the edges.
  states_[kRoot].table = 0;
  tables_.emplace_back().fill(kNone);
}

// Every text starts again at the root, so an empty one ends there. extend() returns a state whose
// length is exactly the number of characters taken so far, which its next call relies on.
SubstringAutomaton::Place SubstringAutomaton::add(std::string_view text) {
  std::uint32_t last = kRoot;
  for (const char byte : text) last = extend(last, static_cast<unsigned char>(byte));
  return {last, static_cast<std::uint32_t>(text.size())};
}

SubstringAutomaton::Place SubstringAutomaton::next(Place place, char byte) const {
  const auto wanted = static_cast<unsigned char>(byte);
  for (;;) {
    const std::uint32_t to = target(place.state, wanted);
    if (to != kNone) return {to, place.length + 1};
    // No added text holds this byte at all, so the match starts again from nothing.
    if (place.state == kRoot) return {};
    // Dropping to the link shortens the match to that state's longest string. With "ab" and "bc"
    // added, reading "abc" finds no c after "ab", falls back to "b" with length 1 and ends at "bc"
    // with length 2.
    place.state = states_[place.state].link;
    place.length = states_[place.state].length;
  }
}

SubstringAutomaton::Place SubstringAutomaton::read(std::string_view text) const {
  std::uint32_t state = kRoot;
  for (const char byte : text) {
    state = target(state, static_cast<unsigned char>(byte));
    // Unlike next(), there is no falling back: the whole text must occur.
    if (state == kNone) return {kNone, 0};
  }
  return {state, static_cast<std::uint32_t>(text.size())};
}

void SubstringAutomaton::freeze() {
  std::vector<Edge> laidOut;
  laidOut.reserve(edges_.size());
  for (State& state : states_) {
    const auto first = static_cast<std::uint32_t>(laidOut.size());
    for (std::uint32_t edge = state.firstEdge; edge != kNone; edge = edges_[edge].next) laidOut.push_back(edges_[edge]);
    // target() stops its scan at the first byte that is not smaller, which needs this order.
    std::sort(laidOut.begin() + first, laidOut.end(), [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
    state.firstEdge = first;
  }
  // One more state's start, where the last state's edges end.
  states_.push_back({0, kNone, static_cast<std::uint32_t>(laidOut.size()), kNone});
  // The chains are indices into the old edges_, so it is replaced only after the last state has
  // been laid out.
  edges_ = std::move(laidOut);
  index_ = {};
  frozen_ = true;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> crowded;  // edges, state
  for (std::uint32_t state = 0; state + 1 < states_.size(); ++state) {
    const std::uint32_t edges =
        states_[state + 1].firstEdge - states_[state].firstEdge + (states_[state].firstTarget != kNone ? 1 : 0);
    if (states_[state].table == kNone && edges >= kFewestTabledEdges) crowded.emplace_back(edges, state);
  }
  // The root's table counts towards the limit, and the inner min keeps the unsigned subtraction
  // from wrapping.
  const std::size_t room = kMostTables - std::min(kMostTables, tables_.size());
  const auto last = crowded.begin() + static_cast<std::ptrdiff_t>(std::min(room, crowded.size()));
  // Pairs compare by edge count first, so the most crowded states come to the front; the rest stay
  // unsorted.
  std::partial_sort(crowded.begin(), last, crowded.end(), std::greater<>());
  for (auto at = crowded.begin(); at != last; ++at) addTable(at->second);
}

void SubstringAutomaton::addTable(std::uint32_t state) {
  states_[state].table = static_cast<std::uint32_t>(tables_.size());
  std::array<std::uint32_t, 256>& added = tables_.emplace_back();
  added.fill(kNone);
  if (states_[state].firstTarget != kNone) added[states_[state].firstByte] = states_[state].firstTarget;
  for (std::uint32_t edge = states_[state].firstEdge; edge < states_[state + 1].firstEdge; ++edge)
    added[edges_[edge].byte] = edges_[edge].target;
}

std::uint32_t SubstringAutomaton::target(std::uint32_t state, unsigned char byte) const {
  const State& at = states_[state];
  if (at.table != kNone) return tables_[at.table][byte];
  // An empty first slot means no edges at all, because setTarget() fills it before any other;
  // firstTarget is then kNone, the right answer too.
  if (at.firstTarget == kNone || at.firstByte == byte) return at.firstTarget;
  if (frozen_) {
    // Most states have a few edges: a scan of them beats a binary search.
    for (std::uint32_t edge = at.firstEdge, end = states_[state + 1].firstEdge; edge < end; ++edge)
      if (edges_[edge].byte >= byte) return edges_[edge].byte == byte ? edges_[edge].target : kNone;
    return kNone;
  }
  if (at.firstEdge == kNone) return kNone;  // no edge after the first
  const std::uint32_t edge = index_.find(state, byte, byteOfEdge());
  return edge != kNone ? edges_[edge].target : kNone;
}

void SubstringAutomaton::setTarget(std::uint32_t state, unsigned char byte, std::uint32_t to) {
  if (const std::uint32_t table = states_[state].table; table != kNone) tables_[table][byte] = to;
  if (states_[state].firstTarget == kNone || states_[state].firstByte == byte) {
    states_[state].firstTarget = to;
    states_[state].firstByte = byte;
    return;
  }
  if (const std::uint32_t edge = index_.find(state, byte, byteOfEdge()); edge != kNone) {
    edges_[edge].target = to;
    return;
  }
  addEdge(state, byte, to);
}

void SubstringAutomaton::addEdge(std::uint32_t state, unsigned char byte, std::uint32_t to) {
  const auto edge = static_cast<std::uint32_t>(edges_.size());
  // The new edge goes to the head of the state's chain. It must be in edges_ before the index
  // learns of it, because byteOfEdge() reads the byte from there.
  edges_.push_back({to, states_[state].firstEdge, byte});
  states_[state].firstEdge = edge;
  index_.insert(state, byte, edge, byteOfEdge());
}

std::uint32_t SubstringAutomaton::newState(std::uint32_t length) {
  states_.push_back({length, kNone, kNone, kNone});
  return static_cast<std::uint32_t>(states_.size() - 1);
}

// A copy of `state` that takes over its strings up to `length` characters.
std::uint32_t SubstringAutomaton::cloneOf(std::uint32_t state, std::uint32_t length) {
  const std::uint32_t clone = newState(length);
  // The copy has no edges yet, so they need no search.
  for (std::uint32_t edge = states_[state].firstEdge; edge != kNone; edge = edges_[edge].next)
    addEdge(clone, edges_[edge].byte, edges_[edge].target);
  states_[clone].firstTarget = states_[state].firstTarget;
  states_[clone].firstByte = states_[state].firstByte;
  // The clone goes between the state and its old link, so it must take that link before the state
  // is pointed at it.
  states_[clone].link = states_[state].link;
  states_[state].link = clone;
  return clone;
}

// One more character after the text that ends in `last`; what is already there is shared, so that several
// texts make one automaton.
std::uint32_t SubstringAutomaton::extend(std::uint32_t last, unsigned char byte) {
  // Moves the edges of `from` and its suffixes from `old` to `to`, stopping at the first that
  // leads elsewhere: shorter suffixes do not lead to `old` either.
  const auto redirect = [&](std::uint32_t from, std::uint32_t old, std::uint32_t to) {
    for (; from != kNone && target(from, byte) == old; from = states_[from].link) setTarget(from, byte, to);
  };
  const std::uint32_t longer = states_[last].length + 1;
  if (const std::uint32_t existing = target(last, byte); existing != kNone) {
    if (states_[existing].length == longer) return existing;
    // The state found also stands for longer strings, which the new text does not contain here.
    // After "ab", adding "bc" finds b in a state of length 2 with one character read, so a clone
    // of length 1 takes over "b".
    const std::uint32_t clone = cloneOf(existing, longer);
    redirect(last, existing, clone);
    return clone;
  }
  const std::uint32_t added = newState(longer);
  std::uint32_t from = last;
  for (; from != kNone && target(from, byte) == kNone; from = states_[from].link) setTarget(from, byte, added);
  if (from == kNone) {
    states_[added].link = kRoot;
    return added;
  }
  const std::uint32_t existing = target(from, byte);
  if (states_[from].length + 1 == states_[existing].length) {
    states_[added].link = existing;
    return added;
  }
  // The same split for a suffix: in "abb" the second b finds the root's b edge leading to "ab" of
  // length 2, so "b" becomes a clone of length 1 and the link of "abb".
  const std::uint32_t clone = cloneOf(existing, states_[from].length + 1);
  redirect(from, existing, clone);
  states_[added].link = clone;
  return added;
}

}  // namespace melvorin
