#include "search/duplicate_scores.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace melvorin {

namespace {

constexpr std::size_t kNameIndex = 0;
constexpr int kNoWord = -1;
constexpr std::uint32_t kNoNode = 0xFFFFFFFF;
constexpr int kProgressUnits = 798;

std::string_view comparedText(const DuplicateRowTexts& row, std::size_t k) {
  std::string_view text = row[k];
  if (k == kNameIndex) text.remove_suffix(std::min<std::size_t>(4, text.size()));
  return text;
}

// The outer text as it stands from its second comparison on: an empty text has been padded twice then.
// Its first comparison, with "**" only, is put right afterwards.
std::string outerText(std::string_view text) {
  std::string padded(text);
  while (padded.size() < 3) padded += "**";
  return padded;
}

std::string innerText(std::string_view text) {
  std::string padded(text);
  if (padded.size() < 3) padded += "yf";
  return padded;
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

// A trie of the dictionary's texts. The children of a node lie next to each other, ordered by their
// byte, so that a node costs 11 bytes.
class Trie {
 public:
  explicit Trie(const std::vector<std::string_view>& texts) {
    std::vector<int> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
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
  }

  // Calls `found(word)` for every dictionary text that starts at `text[0]` and fits in `text`.
  template <typename Found>
  void wordsAtStart(std::string_view text, Found&& found) const {
    std::uint32_t node = rootChildren_[static_cast<unsigned char>(text[0])];
    for (std::size_t k = 1; node != kNoNode; ++k) {
      if (word_[node] != kNoWord) found(word_[node]);
      if (k == text.size()) break;
      node = child(node, text[k]);
    }
  }

 private:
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
  std::array<std::uint32_t, 256> rootChildren_{};
};

}  // namespace

std::vector<std::int64_t> duplicateScores(const std::vector<DuplicateRowTexts>& texts,
                                          const ScoringProgress& progress) {
  const std::size_t rows = texts.size();
  const std::size_t cells = rows * kDuplicateColumnCount;
  std::vector<std::string> outer(cells), inner(cells);
  Dictionary dictionary;
  dictionary.ids.reserve(2 * cells);
  std::vector<int> outerId(cells), innerId(cells);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) {
      const std::size_t cell = r * kDuplicateColumnCount + k;
      outer[cell] = outerText(comparedText(texts[r], k));
      inner[cell] = innerText(comparedText(texts[r], k));
    }
  for (std::size_t cell = 0; cell < cells; ++cell) {
    outerId[cell] = dictionary.add(outer[cell], true);
    innerId[cell] = dictionary.add(inner[cell], false);
  }

  // For every text t and every distinct text u that occurs in it: outer u matches inner t, and outer t
  // matches inner u when u is shorter. Matches within a row are counted here too and taken off below.
  const Trie trie(dictionary.texts);
  const std::size_t distinct = dictionary.texts.size();
  std::vector<std::int64_t> outerMatches(distinct), innerMatches(distinct);
  std::vector<int> seenIn(distinct, kNoWord);
  const std::size_t progressStride = std::max<std::size_t>(1, distinct / kProgressUnits);
  for (std::size_t t = 0; t < distinct; ++t) {
    const std::string_view text = dictionary.texts[t];
    const int container = static_cast<int>(t);
    for (std::size_t start = 0; start < text.size(); ++start)
      trie.wordsAtStart(text.substr(start), [&](int u) {
        if (seenIn[u] == container) return;
        seenIn[u] = container;
        outerMatches[u] += dictionary.innerCells[t];
        innerMatches[t] += dictionary.outerCells[u];
        if (u != container) {
          outerMatches[t] += dictionary.innerCells[u];
          innerMatches[u] += dictionary.outerCells[t];
        }
      });
    if (progress && (t + 1) % progressStride == 0)
      progress(static_cast<int>((t + 1) / progressStride), static_cast<int>(distinct / progressStride));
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
        const std::string& firstInner = inner[other * kDuplicateColumnCount + kNameIndex];
        const int change = int{matches("**", firstInner)} - int{matches("****", firstInner)};
        scores[r] += change;
        scores[other] += change;
      }
  if (progress) progress(1, 1);
  return scores;
}

}  // namespace melvorin
