#include "duplicates/substring_automaton.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace melvorin {

namespace {

// Beyond this many edges a state's list costs more to walk than a table costs to keep; tables take at most
// 4 MB, for the states with the most edges.
constexpr int kListedEdges = 24;
constexpr std::size_t kMostTables = 4096;
constexpr std::uint32_t kFewestTabledEdges = 4;

}  // namespace

SubstringAutomaton::SubstringAutomaton() {
  newState(0);
  states_[kRoot].table = 0;
  tables_.emplace_back().fill(kNone);
}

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
    if (place.state == kRoot) return {};
    place.state = states_[place.state].link;
    place.length = states_[place.state].length;
  }
}

SubstringAutomaton::Place SubstringAutomaton::read(std::string_view text) const {
  std::uint32_t state = kRoot;
  for (const char byte : text) {
    state = target(state, static_cast<unsigned char>(byte));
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
    std::sort(laidOut.begin() + first, laidOut.end(), [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
    state.firstEdge = first;
  }
  // One more state's start, where the last state's edges end.
  states_.push_back({0, kNone, static_cast<std::uint32_t>(laidOut.size()), kNone, 0});
  edges_ = std::move(laidOut);
  frozen_ = true;
  // Reading a text falls back to the states near the root most: they have the most edges.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> crowded;  // edges, state
  for (std::uint32_t state = 0; state + 1 < states_.size(); ++state) {
    const std::uint32_t edges = states_[state + 1].firstEdge - states_[state].firstEdge;
    if (states_[state].table == kNone && edges >= kFewestTabledEdges) crowded.emplace_back(edges, state);
  }
  const std::size_t room = kMostTables - std::min(kMostTables, tables_.size());
  const auto last = crowded.begin() + static_cast<std::ptrdiff_t>(std::min(room, crowded.size()));
  std::partial_sort(crowded.begin(), last, crowded.end(), std::greater<>());
  for (auto at = crowded.begin(); at != last; ++at) addTable(at->second);
}

void SubstringAutomaton::addTable(std::uint32_t state) {
  states_[state].table = static_cast<std::uint32_t>(tables_.size());
  std::array<std::uint32_t, 256>& added = tables_.emplace_back();
  added.fill(kNone);
  if (frozen_) {
    for (std::uint32_t edge = states_[state].firstEdge; edge < states_[state + 1].firstEdge; ++edge)
      added[edges_[edge].byte] = edges_[edge].target;
    return;
  }
  for (std::uint32_t edge = states_[state].firstEdge; edge != kNone; edge = edges_[edge].next)
    added[edges_[edge].byte] = edges_[edge].target;
}

std::uint32_t SubstringAutomaton::target(std::uint32_t state, unsigned char byte) const {
  if (states_[state].table != kNone) return tables_[states_[state].table][byte];
  if ((states_[state].bytes >> (byte % 64) & 1) == 0) return kNone;
  if (frozen_) {
    // Most states have a few edges: a scan of them beats a binary search.
    for (std::uint32_t edge = states_[state].firstEdge, end = states_[state + 1].firstEdge; edge < end; ++edge)
      if (edges_[edge].byte >= byte) return edges_[edge].byte == byte ? edges_[edge].target : kNone;
    return kNone;
  }
  for (std::uint32_t edge = states_[state].firstEdge; edge != kNone; edge = edges_[edge].next)
    if (edges_[edge].byte == byte) return edges_[edge].target;
  return kNone;
}

void SubstringAutomaton::setTarget(std::uint32_t state, unsigned char byte, std::uint32_t to) {
  const std::uint32_t table = states_[state].table;
  if (table != kNone && tables_[table][byte] != kNone) {
    tables_[table][byte] = to;
    for (std::uint32_t edge = states_[state].firstEdge; edge != kNone; edge = edges_[edge].next)
      if (edges_[edge].byte == byte) edges_[edge].target = to;
    return;
  }
  int listed = 0;
  if (table == kNone)
    for (std::uint32_t edge = states_[state].firstEdge; edge != kNone; edge = edges_[edge].next, ++listed)
      if (edges_[edge].byte == byte) {
        edges_[edge].target = to;
        return;
      }
  edges_.push_back({to, states_[state].firstEdge, byte});
  states_[state].firstEdge = static_cast<std::uint32_t>(edges_.size() - 1);
  states_[state].bytes |= std::uint64_t{1} << (byte % 64);
  if (table != kNone) {
    tables_[table][byte] = to;
  } else if (listed >= kListedEdges && tables_.size() < kMostTables) {
    addTable(state);
  }
}

std::uint32_t SubstringAutomaton::newState(std::uint32_t length) {
  states_.push_back({length, kNone, kNone, kNone, 0});
  return static_cast<std::uint32_t>(states_.size() - 1);
}

// A copy of `state` that takes over its strings up to `length` characters.
std::uint32_t SubstringAutomaton::cloneOf(std::uint32_t state, std::uint32_t length) {
  const std::uint32_t clone = newState(length);
  // The copy has no edges yet, so its list needs no search.
  for (std::uint32_t edge = states_[state].firstEdge; edge != kNone; edge = edges_[edge].next) {
    edges_.push_back({edges_[edge].target, states_[clone].firstEdge, edges_[edge].byte});
    states_[clone].firstEdge = static_cast<std::uint32_t>(edges_.size() - 1);
  }
  states_[clone].bytes = states_[state].bytes;
  if (states_[state].table != kNone && tables_.size() < kMostTables) addTable(clone);
  states_[clone].link = states_[state].link;
  states_[state].link = clone;
  return clone;
}

// One more character after the text that ends in `last`; what is already there is shared, so that several
// texts make one automaton.
std::uint32_t SubstringAutomaton::extend(std::uint32_t last, unsigned char byte) {
  const auto redirect = [&](std::uint32_t from, std::uint32_t old, std::uint32_t to) {
    for (; from != kNone && target(from, byte) == old; from = states_[from].link) setTarget(from, byte, to);
  };
  const std::uint32_t longer = states_[last].length + 1;
  if (const std::uint32_t existing = target(last, byte); existing != kNone) {
    if (states_[existing].length == longer) return existing;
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
  const std::uint32_t clone = cloneOf(existing, states_[from].length + 1);
  redirect(from, existing, clone);
  states_[added].link = clone;
  return added;
}

}  // namespace melvorin
