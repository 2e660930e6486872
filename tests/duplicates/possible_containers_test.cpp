#include "duplicates/possible_containers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace melvorin {
namespace {

// Texts cut from a few shared ones (of two letters, of many, and repeating one piece), some with a
// letter changed: they hold each other in every way, often at several places.
std::vector<std::string> cutTexts(std::mt19937& engine) {
  const auto letters = [&](std::size_t length, unsigned alphabet) {
    std::string text;
    for (std::size_t n = 0; n < length; ++n) text += static_cast<char>('a' + engine() % alphabet);
    return text;
  };
  // Few enough texts are cut from each that they are listed.
  std::vector<std::string> shared = {letters(500, 2), letters(500, 2), letters(500, 26), letters(500, 26)};
  for (int n = 0; n < 6; ++n) {
    const std::string piece = letters(33 + engine() % 50, 26);
    std::string repeated;
    while (repeated.size() < 500) repeated += piece;
    shared.push_back(repeated);
  }
  std::vector<std::string> texts;
  for (int n = 0; n < 450; ++n) {
    const std::string& from = shared[engine() % shared.size()];
    const std::size_t length = engine() % 300;
    std::string text = from.substr(engine() % (from.size() - length), length);
    if (!text.empty() && engine() % 4 == 0) text[engine() % text.size()] = 'z';
    texts.push_back(text);
  }
  return texts;
}

TEST(PossibleContainers, ListEveryLongerTextThatHoldsATextAndWhereItStarts) {
  std::mt19937 engine(4711);
  for (int round = 0; round < 4; ++round) {
    const std::vector<std::string> owned = cutTexts(engine);
    const std::vector<std::string_view> texts(owned.begin(), owned.end());
    const PossibleContainers containers = possibleContainers(texts);
    std::size_t atOnePlace = 0, anywhereInIt = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
      if (containers.anywhere[t]) continue;
      for (std::size_t u = 0; u < texts.size(); ++u) {
        if (texts[u].size() <= texts[t].size() || texts[u].find(texts[t]) == std::string_view::npos) continue;
        const auto first = containers.listed.begin() + containers.start[t];
        const auto end = containers.listed.begin() + containers.start[t + 1];
        const auto listed = std::find_if(first, end, [&](const PossibleContainers::Listed& l) { return l.text == u; });
        ASSERT_NE(listed, end) << "round " << round << ": text " << t << " is in text " << u;
        if (listed->at == PossibleContainers::kAnyPlace) {
          ++anywhereInIt;
        } else {
          ASSERT_EQ(texts[u].substr(listed->at, texts[t].size()), texts[t]) << "round " << round;
          ++atOnePlace;
        }
      }
    }
    // The texts are meant to be found through listed ones, at one place and anywhere in them.
    EXPECT_GT(atOnePlace, 100u);
    EXPECT_GT(anywhereInIt, 10u);
  }
}

}  // namespace
}  // namespace melvorin
