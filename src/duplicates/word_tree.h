#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "duplicates/substring_automaton.h"

namespace melvorin {

// The words (the texts looked for) as a tree: the parent of a word is its longest shorter suffix that is
// a word, so that the words ending at a place of a text are a word and its ancestors. Nodes are numbered in
// depth-first order, node 0 the root (no word), so that the words of a text are a union of paths from
// the root that sorted nodes and their lowest common ancestors count without walking them.
class WordTree {
 public:
  // `words`: where each word ends when read through the automaton (its state, and its length).
  WordTree(const SubstringAutomaton& automaton, const std::vector<SubstringAutomaton::Place>& words);

  std::size_t nodeCount() const { return parent_.size(); }
  std::uint32_t parent(std::uint32_t node) const { return parent_[node]; }
  // Whether one of `nodes` (in depth-first order) lies under `node`, or is it.
  bool holdsOneOf(std::uint32_t node, const std::vector<std::uint32_t>& nodes) const {
    const auto at = std::lower_bound(nodes.begin(), nodes.end(), node);
    return at != nodes.end() && *at < subtreeEnd_[node];
  }
  // The node of the word given to the constructor as number `word`.
  std::uint32_t nodeOfWord(std::size_t word) const { return wordNodes_[word]; }

  // The longest word that ends a text read through the automaton up to `place` (0: none).
  std::uint32_t longestWordAt(SubstringAutomaton::Place place) const {
    const std::uint32_t first = stateWords_[place.state].first, end = stateWords_[place.state + 1].first;
    if (first == end) return stateWords_[place.state].above;
    const auto after = std::upper_bound(wordLength_.begin() + first, wordLength_.begin() + end, place.length);
    const auto index = static_cast<std::size_t>(after - wordLength_.begin());
    return index != first ? nodeAt_[index - 1] : stateWords_[place.state].above;
  }

  // For nodes a < b.
  std::uint32_t lowestCommonAncestor(std::uint32_t a, std::uint32_t b) const {
    // The parent of the shallowest node after a, up to b, in depth-first order.
    const std::uint32_t first = a + 1;
    const int level = std::bit_width(b - first + 1) - 1;
    const std::vector<std::uint32_t>& row = shallowest_[static_cast<std::size_t>(level)];
    const std::uint32_t left = row[first];
    const std::uint32_t right = row[b + 1 - (std::uint32_t{1} << level)];
    return parent_[depth_[left] <= depth_[right] ? left : right];
  }

 private:
  static std::vector<std::uint32_t> statesByLength(const SubstringAutomaton& automaton);
  // Depth-first numbers of the nodes 0..n given their parents (node 0 the root).
  static std::vector<std::uint32_t> depthFirstOrder(const std::vector<std::uint32_t>& parentOf);
  void buildLowestAncestorTable();

  std::vector<std::uint32_t> parent_;
  std::vector<std::uint32_t> subtreeEnd_;  // the first node after a node's subtree
  std::vector<std::uint32_t> depth_;
  std::vector<std::uint32_t> wordNodes_;
  // Per state: where its words start in wordLength_ and nodeAt_ (they end where the next state's start),
  // and the longest word in the states above it.
  struct StateWords {
    std::uint32_t first;
    std::uint32_t above;
  };
  std::vector<StateWords> stateWords_;
  std::vector<std::uint32_t> wordLength_;  // by state, then by length
  std::vector<std::uint32_t> nodeAt_;
  std::vector<std::vector<std::uint32_t>> shallowest_;  // [k][v]: the shallowest of nodes v .. v + 2^k - 1
};

}  // namespace melvorin
