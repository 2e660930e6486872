#include "duplicates/duplicate_scores.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "duplicates/chunked_work.h"
#include "duplicates/possible_containers.h"
#include "duplicates/substring_automaton.h"
#include "duplicates/text_finder.h"
#include "duplicates/word_tree.h"

namespace melvorin {

namespace {

constexpr std::size_t kNameIndex = 0;
constexpr int kNoWord = -1;
constexpr std::size_t kTextsPerChunk = 16;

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

// Whether `part` occurs in `whole`. The C library's search takes time linear in both whatever they hold,
// where the plain search of string_view takes their product on texts like "AAAAAAAB" in "AAAAAAAAAAA".
bool occursIn(std::string_view part, std::string_view whole) {
  return part.empty() || memmem(whole.data(), whole.size(), part.data(), part.size()) != nullptr;
}

bool matches(std::string_view outer, std::string_view inner) {
  return outer.size() <= inner.size() ? occursIn(outer, inner) : occursIn(inner, outer);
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

// Sorts distinct node numbers. Many of them, as a long text that contains many words gives, are sorted
// faster as bits set in `marks` (all clear, as they are left) and read back in order.
void inDepthFirstOrder(std::vector<std::uint32_t>& nodes, std::vector<std::uint64_t>& marks) {
  if (nodes.size() < 64 || nodes.size() * 16 < marks.size()) {
    std::sort(nodes.begin(), nodes.end());
    return;
  }
  for (const std::uint32_t node : nodes) marks[node / 64] |= std::uint64_t{1} << (node % 64);
  nodes.clear();
  for (std::size_t word = 0; word < marks.size(); ++word)
    for (; marks[word] != 0; marks[word] &= marks[word] - 1)
      nodes.push_back(static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(marks[word]))));
}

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
  // Every text occurs in itself. A text that can occur only in a few listed ones is looked for there, at
  // the one place where it would start if that is known; the texts that may occur in any (the words) are
  // looked for in all at once.
  const std::size_t distinct = dictionary.texts.size();
  std::vector<std::int64_t> outerMatches(distinct), innerMatches(distinct);
  PossibleContainers containers = possibleContainers(dictionary.texts);
  // The automaton holds the words that occur in no longer one; the others are read in it. Longest first,
  // so that a word's place stays: only a text that contains it could move it.
  std::vector<int> textOfWord;
  std::vector<int> wordOfText(distinct, kNoWord);
  for (std::size_t t = 0; t < distinct; ++t)
    if (containers.anywhere[t]) textOfWord.push_back(static_cast<int>(t));
  // The texts that can occur only in a few listed ones are looked for there.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> foundInListed(
      chunkedWorkThreads(distinct, kTextsPerChunk));
  chunkedWork(distinct, kTextsPerChunk, [&](std::size_t thread, std::size_t first, std::size_t end) {
    TextFinder finder;
    for (std::size_t t = first; t < end; ++t) {
      const std::string_view part = dictionary.texts[t];
      bool prepared = false;
      for (std::uint32_t c = containers.start[t]; c < containers.start[t + 1]; ++c) {
        const auto [whole, at] = containers.listed[c];
        bool found = false;
        if (at != PossibleContainers::kAnyPlace) {
          found = std::memcmp(dictionary.texts[whole].data() + at, part.data(), part.size()) == 0;
        } else {
          if (!prepared) finder.lookFor(part);
          prepared = true;
          found = finder.occursIn(dictionary.texts[whole]);
        }
        if (found) foundInListed[thread].emplace_back(static_cast<std::uint32_t>(t), whole);
      }
    }
  });
  containers = {};  // the automaton needs the room
  // Per text that is no word, the texts it was found in.
  std::vector<std::uint32_t> foundInStart(distinct + 1, 0), foundIn;
  {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    for (const auto& part : foundInListed) found.insert(found.end(), part.begin(), part.end());
    foundInListed = {};
    foundIn.reserve(found.size());
    std::sort(found.begin(), found.end());
    for (const auto& [part, whole] : found) {
      outerMatches[part] += dictionary.innerCells[whole];
      innerMatches[part] += dictionary.outerCells[whole];
      outerMatches[whole] += dictionary.innerCells[part];
      innerMatches[whole] += dictionary.outerCells[part];
      ++foundInStart[part + 1];
      foundIn.push_back(whole);
    }
    for (std::size_t t = 1; t <= distinct; ++t) foundInStart[t] += foundInStart[t - 1];
  }
  std::sort(textOfWord.begin(), textOfWord.end(),
            [&](int a, int b) { return dictionary.texts[a].size() > dictionary.texts[b].size(); });
  SubstringAutomaton automaton;
  std::vector<SubstringAutomaton::Place> wordPlaces;
  for (std::size_t w = 0; w < textOfWord.size(); ++w) {
    const std::string_view text = dictionary.texts[textOfWord[w]];
    wordOfText[textOfWord[w]] = static_cast<int>(w);
    const SubstringAutomaton::Place place = automaton.read(text);
    wordPlaces.push_back(place.state != SubstringAutomaton::kNone ? place : automaton.add(text));
  }
  automaton.freeze();
  const WordTree tree(automaton, wordPlaces);
  const std::size_t nodes = tree.nodeCount();
  // Per node: the cells of the words from the root down to it (outer, inner), and the cells of the texts
  // that contain it, set at the found words and taken off again at their common ancestors.
  std::vector<std::int64_t> outerAbove(nodes), innerAbove(nodes), outerContaining(nodes), innerContaining(nodes);
  {
    std::vector<std::int64_t> outerOwn(nodes), innerOwn(nodes);
    for (std::size_t w = 0; w < textOfWord.size(); ++w) {
      outerOwn[tree.nodeOfWord(w)] = dictionary.outerCells[static_cast<std::size_t>(textOfWord[w])];
      innerOwn[tree.nodeOfWord(w)] = dictionary.innerCells[static_cast<std::size_t>(textOfWord[w])];
    }
    for (std::uint32_t v = 1; v < nodes; ++v) {
      outerAbove[v] = outerAbove[tree.parent(v)] + outerOwn[v];
      innerAbove[v] = innerAbove[tree.parent(v)] + innerOwn[v];
    }
  }
  std::vector<std::int64_t> outerContained(distinct), innerContained(distinct);
  // The pairs of a row's own cells that match are taken off below. Whether the shorter text occurs in
  // the longer is told while the longer one is read; equal texts match at once.
  std::vector<std::int64_t> scores(rows);
  struct OwnPair {
    int shorter;
    std::uint32_t row;
  };
  std::vector<std::uint32_t> pairsStart(distinct + 1, 0);
  std::vector<OwnPair> ownPairs;
  {
    // Counted first, then laid out by the longer text.
    const auto forEachPair = [&](const auto& visit) {
      for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t a = 0; a < kDuplicateColumnCount; ++a)
          for (std::size_t b = 0; b < kDuplicateColumnCount; ++b) {
            const int x = outerId[r * kDuplicateColumnCount + a], y = innerId[r * kDuplicateColumnCount + b];
            const bool outerShorter = dictionary.texts[x].size() <= dictionary.texts[y].size();
            visit(r, outerShorter ? x : y, outerShorter ? y : x);
          }
    };
    const auto needsReading = [&](int shorter, int longer) {
      return dictionary.texts[shorter].size() < dictionary.texts[longer].size();
    };
    forEachPair([&](std::size_t r, int shorter, int longer) {
      if (shorter == longer) scores[r] -= 2;
      if (needsReading(shorter, longer)) ++pairsStart[static_cast<std::size_t>(longer) + 1];
    });
    for (std::size_t t = 1; t <= distinct; ++t) pairsStart[t] += pairsStart[t - 1];
    ownPairs.resize(pairsStart.back());
    std::vector<std::uint32_t> fill(pairsStart.begin(), pairsStart.end() - 1);
    forEachPair([&](std::size_t r, int shorter, int longer) {
      if (needsReading(shorter, longer))
        ownPairs[fill[static_cast<std::size_t>(longer)]++] = {shorter, static_cast<std::uint32_t>(r)};
    });
  }
  std::vector<char> ownPairMatches(ownPairs.size(), 0);

  // The texts are read in chunks by a few threads, each counting the containing texts in a copy of its own.
  const WorkProgress searching = progressShare(progress, 1, 2);
  const std::size_t chunk = std::max<std::size_t>(kTextsPerChunk, distinct / 1600);
  const std::size_t threads = chunkedWorkThreads(distinct, chunk);
  std::vector<std::vector<std::int64_t>> outerIn(threads - 1, std::vector<std::int64_t>(nodes)),
      innerIn(threads - 1, std::vector<std::int64_t>(nodes));
  std::vector<std::vector<std::uint32_t>> lastText(threads,
                                                   std::vector<std::uint32_t>(nodes, SubstringAutomaton::kNone));
  std::vector<std::vector<std::uint64_t>> marks(threads, std::vector<std::uint64_t>((nodes + 63) / 64));
  std::vector<std::vector<std::uint32_t>> foundBy(threads);
  chunkedWork(
      distinct, chunk,
      [&](std::size_t thread, std::size_t first, std::size_t end) {
        std::vector<std::int64_t>& outerInThis = thread == 0 ? outerContaining : outerIn[thread - 1];
        std::vector<std::int64_t>& innerInThis = thread == 0 ? innerContaining : innerIn[thread - 1];
        std::vector<std::uint32_t>& seen = lastText[thread];
        std::vector<std::uint32_t>& found = foundBy[thread];
        for (std::size_t t = first; t < end; ++t) {
          found.clear();
          SubstringAutomaton::Place place;
          for (const char byte : dictionary.texts[t]) {
            place = automaton.next(place, byte);
            const std::uint32_t node = tree.longestWordAt(place);
            if (node != 0 && seen[node] != t) {
              seen[node] = static_cast<std::uint32_t>(t);
              found.push_back(node);
            }
          }
          inDepthFirstOrder(found, marks[thread]);
          for (std::uint32_t p = pairsStart[t]; p < pairsStart[t + 1]; ++p) {
            const int shorter = ownPairs[p].shorter;
            ownPairMatches[p] =
                wordOfText[shorter] != kNoWord
                    ? tree.holdsOneOf(tree.nodeOfWord(static_cast<std::size_t>(wordOfText[shorter])), found)
                    : std::find(foundIn.begin() + foundInStart[shorter], foundIn.begin() + foundInStart[shorter + 1],
                                static_cast<std::uint32_t>(t)) != foundIn.begin() + foundInStart[shorter + 1];
          }
          const std::int64_t asOuter = dictionary.outerCells[t], asInner = dictionary.innerCells[t];
          for (std::size_t j = 0; j < found.size(); ++j) {
            outerContained[t] += outerAbove[found[j]];
            innerContained[t] += innerAbove[found[j]];
            outerInThis[found[j]] += asOuter;
            innerInThis[found[j]] += asInner;
            if (j == 0) continue;
            const std::uint32_t shared = tree.lowestCommonAncestor(found[j - 1], found[j]);
            outerContained[t] -= outerAbove[shared];
            innerContained[t] -= innerAbove[shared];
            outerInThis[shared] -= asOuter;
            innerInThis[shared] -= asInner;
          }
        }
      },
      [&](std::size_t done) {
        if (searching) searching(static_cast<int>(done), static_cast<int>(distinct));
      });
  for (std::size_t h = 0; h + 1 < threads; ++h)
    for (std::size_t v = 0; v < nodes; ++v) {
      outerContaining[v] += outerIn[h][v];
      innerContaining[v] += innerIn[h][v];
    }
  if (searching) searching(static_cast<int>(distinct), static_cast<int>(distinct));
  for (std::uint32_t v = static_cast<std::uint32_t>(nodes) - 1; v >= 1; --v) {
    outerContaining[tree.parent(v)] += outerContaining[v];
    innerContaining[tree.parent(v)] += innerContaining[v];
  }
  // A text that is no word occurs in itself and where it was found above.
  for (std::size_t t = 0; t < distinct; ++t) {
    const std::int64_t asOuter = dictionary.outerCells[t], asInner = dictionary.innerCells[t];
    if (wordOfText[t] == kNoWord) {
      outerMatches[t] += innerContained[t] + asInner;
      innerMatches[t] += outerContained[t] + asOuter;
    } else {
      const std::uint32_t node = tree.nodeOfWord(static_cast<std::size_t>(wordOfText[t]));
      outerMatches[t] += innerContained[t] + innerContaining[node] - asInner;
      innerMatches[t] += outerContained[t] + outerContaining[node] - asOuter;
    }
  }

  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t first = r * kDuplicateColumnCount;
    for (std::size_t k = 0; k < kDuplicateColumnCount; ++k)
      scores[r] += outerMatches[outerId[first + k]] + innerMatches[innerId[first + k]];
  }
  for (std::size_t p = 0; p < ownPairs.size(); ++p)
    if (ownPairMatches[p] != 0) scores[ownPairs[p].row] -= 2;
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
  return scores;
}

}  // namespace melvorin
