#include "duplicates/duplicate_scores.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "duplicates/containable_texts.h"

namespace melvorin {

namespace {

constexpr std::size_t kNameIndex = 0;
constexpr int kNoWord = -1;
constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

std::string_view comparedText(const DuplicateRowTexts& row, std::size_t k) {
  std::string_view text = row[k];
  if (k == kNameIndex) text.remove_suffix(std::min<std::size_t>(4, text.size()));
  return text;
}

// The outer text as it stands from its second comparison on: an empty text has been padded twice then.
// Its first comparison, with "**" only, is put right afterwards. Only short texts are padded, so only they
// need storage of their own (`padded`, whose elements never move); the others stay views of the cell.
std::string_view outerText(std::string_view text, std::deque<std::string>& padded) {
  if (text.size() >= 3) return text;
  std::string& own = padded.emplace_back(text);
  while (own.size() < 3) own += "**";
  return own;
}

std::string_view innerText(std::string_view text, std::deque<std::string>& padded) {
  if (text.size() >= 3) return text;
  return padded.emplace_back(std::string(text) + "yf");
}

bool matches(std::string_view outer, std::string_view inner) {
  return outer.size() <= inner.size() ? inner.find(outer) != std::string_view::npos
                                      : outer.find(inner) != std::string_view::npos;
}

// The distinct texts, each with how many cells have it as their outer and as their inner text.
struct Dictionary {
  std::vector<std::string_view> texts;
  std::vector<std::int64_t> outerCells;
  std::vector<std::int64_t> innerCells;
  std::unordered_map<std::string_view, int> ids;

  int add(std::string_view text, bool outer) {
    const auto [found, added] = ids.try_emplace(text, static_cast<int>(texts.size()));
    if (added) {
      texts.push_back(text);
      outerCells.push_back(0);
      innerCells.push_back(0);
    }
    ++(outer ? outerCells : innerCells)[static_cast<std::size_t>(found->second)];
    return found->second;
  }
};

// An Aho-Corasick automaton of the dictionary's texts: a trie whose nodes also know the longest proper
// suffix of their text that is a trie node, so that one pass over a text finds every dictionary text
// in it, however the texts share their beginnings. The children of a node lie next to each other,
// ordered by their byte, so that a node costs 19 bytes.
class Automaton {
 public:
  // The dictionary of the texts listed in `order` (indexes into `texts`).
  Automaton(const std::vector<std::string_view>& texts, std::vector<int> order) {
    std::sort(order.begin(), order.end(), [&](int a, int b) { return texts[a] < texts[b]; });
    addNode(0);
    rootChildren_.fill(kNoNode);
    struct Pending {
      std::uint32_t node;
      std::size_t begin, end, depth;
    };
    std::vector<Pending> pending{{0, 0, order.size(), 0}};
    while (!pending.empty()) {
      Pending p = pending.back();
      pending.pop_back();
      // Sorted, so the one text that ends at this node comes first.
      if (p.begin < p.end && texts[order[p.begin]].size() == p.depth) word_[p.node] = order[p.begin++];
      childBegin_[p.node] = static_cast<std::uint32_t>(label_.size());
      for (std::size_t groupBegin = p.begin; groupBegin < p.end;) {
        const char byte = texts[order[groupBegin]][p.depth];
        std::size_t groupEnd = groupBegin + 1;
        while (groupEnd < p.end && texts[order[groupEnd]][p.depth] == byte) ++groupEnd;
        const std::uint32_t child = addNode(byte);
        ++childCount_[p.node];
        if (p.node == 0) rootChildren_[static_cast<unsigned char>(byte)] = child;
        pending.push_back({child, groupBegin, groupEnd, p.depth + 1});
        groupBegin = groupEnd;
      }
    }
    linkSuffixes();
  }

  // Calls `found(word)` for the dictionary texts in `text`, each at least once. `found` returns whether
  // the word is new for this text; the texts ending at one place are walked from the longest to the
  // shortest, and a word met before had its shorter ones met with it, so the walk stops there. A text
  // thus costs its length plus the distinct words in it, however often they occur.
  template <typename Found>
  void distinctWordsIn(std::string_view text, Found&& found) const {
    std::uint32_t node = 0;
    for (const char byte : text) {
      node = step(node, byte);
      for (std::uint32_t w = word_[node] != kNoWord ? node : wordSuffix_[node]; w != kNoNode && found(word_[w]);
           w = wordSuffix_[w]) {
      }
    }
  }

 private:
  // Breadth first, so that a node's suffix, being shallower, is linked before the node.
  void linkSuffixes() {
    suffix_.assign(label_.size(), 0);
    wordSuffix_.assign(label_.size(), kNoNode);
    std::vector<std::uint32_t> queue{0};
    queue.reserve(label_.size());
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const std::uint32_t node = queue[next];
      const std::uint32_t suffix = suffix_[node];
      if (node != 0) wordSuffix_[node] = word_[suffix] != kNoWord ? suffix : wordSuffix_[suffix];
      for (std::uint32_t c = childBegin_[node]; c < childBegin_[node] + childCount_[node]; ++c) {
        suffix_[c] = node == 0 ? 0 : step(suffix, static_cast<char>(label_[c]));
        queue.push_back(c);
      }
    }
  }

  // The node reached from `node` by `byte`, falling back along the suffixes.
  std::uint32_t step(std::uint32_t node, char byte) const {
    for (;;) {
      const std::uint32_t next = node == 0 ? rootChildren_[static_cast<unsigned char>(byte)] : child(node, byte);
      if (next != kNoNode) return next;
      if (node == 0) return 0;
      node = suffix_[node];
    }
  }

  std::uint32_t addNode(char byte) {
    label_.push_back(static_cast<unsigned char>(byte));
    childBegin_.push_back(0);
    childCount_.push_back(0);
    word_.push_back(kNoWord);
    return static_cast<std::uint32_t>(label_.size() - 1);
  }

  std::uint32_t child(std::uint32_t node, char byte) const {
    const auto wanted = static_cast<unsigned char>(byte);
    const auto first = label_.begin() + childBegin_[node];
    const auto last = first + childCount_[node];
    const auto at = std::lower_bound(first, last, wanted);
    return at != last && *at == wanted ? static_cast<std::uint32_t>(at - label_.begin()) : kNoNode;
  }

  std::vector<unsigned char> label_;
  std::vector<std::uint32_t> childBegin_;
  std::vector<std::uint16_t> childCount_;
  std::vector<int> word_;
  std::vector<std::uint32_t> suffix_;
  std::vector<std::uint32_t> wordSuffix_;
  std::array<std::uint32_t, 256> rootChildren_{};
};

}  // namespace

std::vector<std::int64_t> duplicateScores(const std::vector<DuplicateRowTexts>& texts, const WorkProgress& progress) {
  const std::size_t rows = texts.size();
  const std::size_t cells = rows * kDuplicateColumnCount;
  std::deque<std::string> padded;
  std::vector<std::string_view> outer(cells), inner(cells);
  // The first half of the progress follows the indexing of the cells, the second the search of the texts.
  const WorkProgress indexing = progressShare(progress, 0, 2);
  ProgressSteps indexed(indexing, static_cast<int>(cells));
  Dictionary dictionary;
  dictionary.ids.reserve(2 * cells);
  std::vector<int> outerId(cells), innerId(cells);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) {
      const std::size_t cell = r * kDuplicateColumnCount + k;
      outer[cell] = outerText(comparedText(texts[r], k), padded);
      inner[cell] = innerText(comparedText(texts[r], k), padded);
      outerId[cell] = dictionary.add(outer[cell], true);
      innerId[cell] = dictionary.add(inner[cell], false);
      indexed.advance();
    }
  indexed.finish();

  // For every text t and every distinct text u that occurs in it: outer u matches inner t, and outer t
  // matches inner u when u is shorter. Matches within a row are counted here too and taken off below.
  // Every text occurs in itself; the others are looked for only where they may occur in another text.
  const std::size_t distinct = dictionary.texts.size();
  std::vector<std::int64_t> outerMatches(distinct), innerMatches(distinct);
  std::vector<int> sought;
  const std::vector<bool> mayOccur = mayOccurInAnother(dictionary.texts);
  for (std::size_t t = 0; t < distinct; ++t) {
    outerMatches[t] += dictionary.innerCells[t];
    innerMatches[t] += dictionary.outerCells[t];
    if (mayOccur[t]) sought.push_back(static_cast<int>(t));
  }
  const Automaton automaton(dictionary.texts, std::move(sought));
  std::vector<int> seenIn(distinct, kNoWord);
  const WorkProgress searching = progressShare(progress, 1, 2);
  ProgressSteps searched(searching, static_cast<int>(distinct));
  for (std::size_t t = 0; t < distinct; ++t) {
    const std::string_view text = dictionary.texts[t];
    const int container = static_cast<int>(t);
    automaton.distinctWordsIn(text, [&](int u) {
      if (seenIn[u] == container) return false;
      seenIn[u] = container;
      if (u == container) return true;
      outerMatches[u] += dictionary.innerCells[t];
      innerMatches[t] += dictionary.outerCells[u];
      outerMatches[t] += dictionary.innerCells[u];
      innerMatches[u] += dictionary.outerCells[t];
      return true;
    });
    searched.advance();
  }

  std::vector<std::int64_t> scores(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t first = r * kDuplicateColumnCount;
    for (std::size_t k = 0; k < kDuplicateColumnCount; ++k)
      scores[r] += outerMatches[outerId[first + k]] + innerMatches[innerId[first + k]];
    for (std::size_t a = 0; a < kDuplicateColumnCount; ++a)
      for (std::size_t b = 0; b < kDuplicateColumnCount; ++b)
        if (matches(outer[first + a], inner[first + b])) scores[r] -= 2;
  }
  // An empty outer text meets its first inner text, the other row's file name, as "**".
  if (rows >= 2)
    for (std::size_t r = 0; r < rows; ++r)
      for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) {
        if (!comparedText(texts[r], k).empty()) continue;
        const std::size_t other = r == 0 ? 1 : 0;
        const std::string_view firstInner = inner[other * kDuplicateColumnCount + kNameIndex];
        const int change = int{matches("**", firstInner)} - int{matches("****", firstInner)};
        scores[r] += change;
        scores[other] += change;
      }
  searched.finish();
  return scores;
}

}  // namespace melvorin
