/*
 * Turns the words' places in the automaton into a tree numbered depth first, with the tables its
 * queries read. The constructor sorts the words by state and length, then finds each parent by
 * going through the states from short to long. Until depthFirstOrder() has run, a word's node is
 * its sorted position plus one; parents, nodes and the states' `above` are all translated
 * afterwards. The ancestor table comes last, as it needs the final depths.
 */
#include "duplicates/word_tree.h"

#include <utility>

namespace melvorin {

WordTree::WordTree(const SubstringAutomaton& automaton, const std::vector<SubstringAutomaton::Place>& words) {
  const std::size_t states = automaton.stateCount();
  // The words by state, and by length within a state: the shorter of two in one state is a suffix of the
  // longer, with no word between them.
  std::vector<std::uint32_t> byState(words.size());
  for (std::uint32_t w = 0; w < byState.size(); ++w) byState[w] = w;
  std::sort(byState.begin(), byState.end(), [&](std::uint32_t a, std::uint32_t b) {
    return words[a].state != words[b].state ? words[a].state < words[b].state : words[a].length < words[b].length;
  });
  stateWords_.assign(states + 1, {0, 0});
  // Counted one slot up, so that the sums below leave in `first` the number of words in earlier
  // states. Every word must have a real state: kNone would index far outside.
  for (const SubstringAutomaton::Place& word : words) ++stateWords_[word.state + 1].first;
  for (std::size_t s = 1; s <= states; ++s) stateWords_[s].first += stateWords_[s - 1].first;
  wordLength_.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) wordLength_[i] = words[byState[i]].length;
  // Nodes numbered 1.. in that order first, renumbered depth first below. A state's suffix link is
  // shorter, so states by length see their link's nearest word first.
  std::vector<std::uint32_t> nearest(states, 0);  // the longest word in the state or above it
  std::vector<std::uint32_t> parentOf(words.size() + 1, 0);
  for (const std::uint32_t s : statesByLength(automaton)) {
    // The root has no link to look up; its `nearest` stays 0, no word.
    if (s == SubstringAutomaton::kRoot) continue;
    stateWords_[s].above = nearest[automaton.suffixLink(s)];
    std::uint32_t above = stateWords_[s].above;
    for (std::uint32_t i = stateWords_[s].first; i < stateWords_[s + 1].first; ++i) {
      // Words of one state form a chain: with lengths 2 and 3, the second hangs under the first,
      // and the first under the nearest word above the state.
      parentOf[i + 1] = above;
      above = i + 1;
    }
    nearest[s] = above;
  }
  const std::vector<std::uint32_t> order = depthFirstOrder(parentOf);
  parent_.assign(parentOf.size(), 0);
  depth_.assign(parentOf.size(), 0);
  for (std::size_t v = 1; v < parentOf.size(); ++v) parent_[order[v]] = order[parentOf[v]];
  // A parent's depth-first number is smaller than its children's, so its depth is already known
  // here.
  for (std::size_t v = 1; v < parentOf.size(); ++v) depth_[v] = depth_[parent_[v]] + 1;
  nodeAt_.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) nodeAt_[i] = order[i + 1];
  wordNodes_.resize(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) wordNodes_[byState[i]] = nodeAt_[i];
  for (StateWords& state : stateWords_) state.above = order[state.above];
  subtreeEnd_.resize(parent_.size());
  for (std::uint32_t v = 0; v < subtreeEnd_.size(); ++v) subtreeEnd_[v] = v + 1;
  // Going down from the last node, each subtree's end is final before it is passed to the parent.
  for (auto v = static_cast<std::uint32_t>(parent_.size()); v-- > 1;)
    subtreeEnd_[parent_[v]] = std::max(subtreeEnd_[parent_[v]], subtreeEnd_[v]);
  buildLowestAncestorTable();
}

std::vector<std::uint32_t> WordTree::statesByLength(const SubstringAutomaton& automaton) {
  const auto states = static_cast<std::uint32_t>(automaton.stateCount());
  std::uint32_t longest = 0;
  for (std::uint32_t s = 0; s < states; ++s) longest = std::max(longest, automaton.length(s));
  // A counting sort by length: one slot for each length from 0 to the longest, and one more
  // because the counts are shifted up by one.
  std::vector<std::uint32_t> start(static_cast<std::size_t>(longest) + 2, 0), sorted(states);
  for (std::uint32_t s = 0; s < states; ++s) ++start[automaton.length(s) + 1];
  for (std::size_t l = 1; l < start.size(); ++l) start[l] += start[l - 1];
  for (std::uint32_t s = 0; s < states; ++s) sorted[start[automaton.length(s)]++] = s;
  return sorted;
}

std::vector<std::uint32_t> WordTree::depthFirstOrder(const std::vector<std::uint32_t>& parentOf) {
  const std::size_t nodes = parentOf.size();
  std::vector<std::uint32_t> childStart(nodes + 1, 0), children(nodes > 0 ? nodes - 1 : 0);
  for (std::size_t v = 1; v < nodes; ++v) ++childStart[parentOf[v] + 1];
  for (std::size_t v = 1; v <= nodes; ++v) childStart[v] += childStart[v - 1];
  {
    std::vector<std::uint32_t> fill(childStart.begin(), childStart.end() - 1);
    for (std::size_t v = 1; v < nodes; ++v) children[fill[parentOf[v]]++] = static_cast<std::uint32_t>(v);
  }
  std::vector<std::uint32_t> number(nodes, 0), stack{0};
  std::uint32_t next = 0;
  while (!stack.empty()) {
    const std::uint32_t v = stack.back();
    stack.pop_back();
    // Numbers are given when a node leaves the stack. Its children then lie on top of its
    // siblings, so its whole subtree gets consecutive numbers.
    number[v] = next++;
    for (std::uint32_t c = childStart[v]; c < childStart[v + 1]; ++c) stack.push_back(children[c]);
  }
  return number;
}

void WordTree::buildLowestAncestorTable() {
  const std::size_t nodes = depth_.size();
  shallowest_.emplace_back(nodes);
  for (std::uint32_t v = 0; v < nodes; ++v) shallowest_[0][v] = v;
  // Each row doubles the span by combining two halves of the row before; five nodes give rows of
  // 5, 4 and 2 entries.
  for (std::size_t span = 2; span <= nodes; span *= 2) {
    const std::vector<std::uint32_t>& half = shallowest_.back();
    std::vector<std::uint32_t> row(nodes - span + 1);
    for (std::size_t v = 0; v + span <= nodes; ++v) {
      const std::uint32_t left = half[v], right = half[v + span / 2];
      row[v] = depth_[left] <= depth_[right] ? left : right;
    }
    // `half` refers into shallowest_, so it must not be used after this, which may move the rows.
    shallowest_.push_back(std::move(row));
  }
}

}  // namespace melvorin
