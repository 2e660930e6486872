#include "duplicates/chosen_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace melvorin {
namespace {

using namespace chosen_pieces;

std::map<std::uint32_t, std::uint32_t> chosenIn(std::string_view text) {
  PieceScratch scratch;
  std::map<std::uint32_t, std::uint32_t> pieceAt;
  forChosenPieces(text, scratch, [&](std::uint32_t piece, std::uint32_t place) {
    EXPECT_TRUE(pieceAt.emplace(place, piece).second) << "place " << place << " chosen twice";
  });
  return pieceAt;
}

std::uint64_t hashAt(std::string_view text, std::size_t place) {
  std::uint64_t hash = 0;
  for (std::size_t i = place; i < place + kPieceLength; ++i) hash = hash * kBase + static_cast<unsigned char>(text[i]);
  return mixed(hash);
}

// The chosen pieces worked out plainly: the sampled ones, and within every stretch of places where none is,
// the least of every kWindow places one after the other (the last of equal ones).
std::map<std::uint32_t, std::uint32_t> plainlyChosenIn(std::string_view text) {
  std::map<std::uint32_t, std::uint32_t> pieceAt;
  if (text.size() < kPieceLength) return pieceAt;
  const std::size_t places = text.size() - kPieceLength + 1;
  for (std::size_t place = 0; place < places; ++place)
    if (sampled(hashAt(text, place))) pieceAt[static_cast<std::uint32_t>(place)] = pieceOf(hashAt(text, place));
  for (std::size_t first = 0; first + kWindow <= places; ++first) {
    bool unsampled = true;
    std::size_t least = first;
    for (std::size_t place = first; place < first + kWindow; ++place) {
      unsampled = unsampled && !sampled(hashAt(text, place));
      if (hashAt(text, place) <= hashAt(text, least)) least = place;
    }
    if (unsampled) pieceAt[static_cast<std::uint32_t>(least)] = pieceOf(hashAt(text, least));
  }
  return pieceAt;
}

// Texts of many letters, of two, runs of one letter, texts repeating a piece shorter and longer than the
// window, and texts made so that no piece of them is sampled.
std::vector<std::string> texts(std::mt19937& engine) {
  const auto letters = [&](std::size_t length, unsigned alphabet) {
    std::string text;
    for (std::size_t n = 0; n < length; ++n) text += static_cast<char>('a' + engine() % alphabet);
    return text;
  };
  const auto repeated = [](const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() < length) text += piece;
    return text.substr(0, length);
  };
  // Made byte by byte so that the pieces sampled are the ones wanted: between two, stretches of the
  // lengths given in turn (longer where no byte gives a sampled piece), or none at all.
  const auto sampledBetween = [&](const std::vector<std::size_t>& stretches) {
    std::string text = letters(kPieceLength - 1, 26);
    std::size_t nextSampled = stretches.empty() ? text.npos : 0, stretch = 0;
    while (text.size() < 1500) {
      const std::size_t place = text.size() + 1 - kPieceLength;
      const bool wanted = place == nextSampled;
      for (int tries = 0;; ++tries) {
        text += static_cast<char>(1 + engine() % 255);
        if (sampled(hashAt(text, place)) == wanted || (wanted && tries > 1000 && !sampled(hashAt(text, place)))) break;
        text.pop_back();
      }
      if (wanted)
        nextSampled = place + 1 + (sampled(hashAt(text, place)) ? stretches[stretch++ % stretches.size()] : 0);
    }
    return text;
  };
  return {letters(1500, 26),
          letters(1500, 2),
          std::string(1500, 'q'),
          repeated("abc", 1500),
          repeated(letters(40, 26), 1500),
          repeated(letters(90, 2), 1500),
          sampledBetween({}),
          sampledBetween({kWindow - 1, kWindow, kWindow + 1})};
}

TEST(ChosenPieces, AsWorkedOutPlainlyTheSameInATextAndInOneHoldingItAndOneInEveryWindow) {
  std::mt19937 engine(90210);
  for (const std::string& whole : texts(engine)) {
    const std::map<std::uint32_t, std::uint32_t> inWhole = chosenIn(whole);
    ASSERT_EQ(inWhole, plainlyChosenIn(whole)) << whole.substr(0, 6) << "...";
    for (int round = 0; round < 60; ++round) {
      const std::size_t length = kPieceLength + engine() % 400, start = engine() % (whole.size() - length);
      const std::string_view part = std::string_view(whole).substr(start, length);
      const std::map<std::uint32_t, std::uint32_t> inPart = chosenIn(part);
      for (const auto& [place, piece] : inPart) {
        const auto there = inWhole.find(static_cast<std::uint32_t>(start + place));
        ASSERT_TRUE(there != inWhole.end() && there->second == piece)
            << whole.substr(0, 6) << "...: place " << place << " of the text from " << start;
      }
      // Every kWindow places one after the other hold a chosen one.
      const std::size_t places = length - kPieceLength + 1;
      std::uint32_t next = 0;  // the first place after the last chosen one
      for (const auto& [place, piece] : inPart) {
        ASSERT_LT(place - next, kWindow) << whole.substr(0, 6) << "...: from " << start;
        next = place + 1;
      }
      if (places >= kWindow) {
        ASSERT_LT(places - next, kWindow) << whole.substr(0, 6) << "...: from " << start;
      }
    }
  }
}

}  // namespace
}  // namespace melvorin
