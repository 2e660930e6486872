// The source that reads a part on a thread of its own: the same bytes in the same order, the inner
// source's failure in its turn, and a reader that stops early is never held up.
#include "excel/read_ahead_source.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace melvorin {
namespace {

// Bytes counting up from 0, in reads of varying length; throws after `failAfter` bytes.
class CountingSource : public XmlSource {
 public:
  CountingSource(std::size_t total, std::size_t failAfter) : total_(total), failAfter_(failAfter) {}
  std::size_t read(char* into, std::size_t size) override {
    if (given_ >= failAfter_) throw std::runtime_error("failed");
    const std::size_t n = std::min({size, total_ - given_, failAfter_ - given_, given_ % 7919 + 1});
    for (std::size_t i = 0; i < n; ++i) into[i] = static_cast<char>((given_ + i) % 251);
    given_ += n;
    return n;
  }

 private:
  std::size_t total_;
  std::size_t failAfter_;
  std::size_t given_ = 0;
};

// All bytes read through `ahead` in reads of `size`; stops where a read throws.
std::string readAll(ReadAheadSource& ahead, std::size_t size, std::string& failure) {
  std::string bytes;
  std::string buffer(size, '\0');
  try {
    while (const std::size_t got = ahead.read(buffer.data(), size)) bytes.append(buffer, 0, got);
  } catch (const std::runtime_error& error) {
    failure = error.what();
  }
  return bytes;
}

TEST(ReadAheadSource, GivesTheSameBytesAndTheFailureInItsTurn) {
  constexpr std::size_t kTotal = 3'000'000;
  for (const std::size_t failAfter : {kTotal + 1, std::size_t{0}, std::size_t{1'234'567}}) {
    for (const std::size_t size : {std::size_t{1000}, std::size_t{1 << 20}}) {
      CountingSource source(kTotal, failAfter);
      ReadAheadSource ahead(source);
      std::string failure;
      const std::string bytes = readAll(ahead, size, failure);
      const std::size_t expected = std::min(kTotal, failAfter);
      ASSERT_EQ(bytes.size(), expected) << failAfter << " " << size;
      for (std::size_t i = 0; i < expected; ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i % 251) << "byte " << i;
      EXPECT_EQ(failure, failAfter < kTotal ? "failed" : "") << failAfter;
    }
  }
}

TEST(ReadAheadSource, AReaderThatStopsEarlyIsNotHeldUp) {
  CountingSource endless(~std::size_t{0}, ~std::size_t{0});
  for (int reads : {0, 1, 100}) {
    ReadAheadSource ahead(endless);
    char byte = 0;
    for (int i = 0; i < reads; ++i) ASSERT_EQ(ahead.read(&byte, 1), 1u);
  }
}

}  // namespace
}  // namespace melvorin
