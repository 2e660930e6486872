/*
 * Shares out chunks of items among a few threads that draw chunk numbers from one atomic counter,
 * so a thread with quick chunks simply takes more of them.
 */
#include "duplicates/chunked_work.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/parallel_pieces.h"

namespace melvorin {

namespace {

// Reading the texts is most of the duplicate search on long texts; a few threads share it.
constexpr std::size_t kMostThreads = std::min<std::size_t>(4, kMostParallelPieces);

}  // namespace

std::size_t chunkedWorkThreads(std::size_t count, std::size_t chunk) {
  // Rounds up, so 33 items in chunks of 16 make 3 chunks; `chunk` must not be 0.
  const std::size_t chunks = (count + chunk - 1) / chunk;
  // hardware_concurrency() may return 0, and no items make 0 chunks; the outer max still gives one
  // thread.
  return std::max<std::size_t>(1, std::min({kMostThreads, std::size_t{std::thread::hardware_concurrency()}, chunks}));
}

void chunkedWork(std::size_t count, std::size_t chunk,
                 const std::function<void(std::size_t thread, std::size_t first, std::size_t end)>& work,
                 const std::function<void(std::size_t done)>& reached) {
  const std::size_t chunks = (count + chunk - 1) / chunk;
  std::atomic<std::size_t> next{0}, done{0};
  const auto worker = [&](std::size_t thread) {
    for (std::size_t c = next++; c < chunks; c = next++) {
      const std::size_t first = c * chunk, end = std::min(count, first + chunk);
      work(thread, first, end);
      // The sum includes chunks finished by other threads.
      const std::size_t total = done += end - first;
      if (thread == 0 && reached) reached(total);
    }
  };
  runPiecesAtOnce(chunkedWorkThreads(count, chunk), worker);
}

}  // namespace melvorin
