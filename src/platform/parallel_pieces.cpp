#include "platform/parallel_pieces.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace melvorin {

void runPiecesAtOnce(std::size_t count, const std::function<void(std::size_t piece)>& piece) {
  std::exception_ptr thrown;
  std::mutex thrownMutex;
  const auto run = [&](std::size_t index) {
    try {
      piece(index);
    } catch (...) {
      const std::lock_guard lock(thrownMutex);
      if (!thrown) thrown = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(count > 0 ? count - 1 : 0);
  try {
    for (std::size_t index = 1; index < count; ++index) threads.emplace_back(run, index);
  } catch (...) {
    // No thread to be had: the pieces not started run here.
    for (std::size_t index = threads.size() + 1; index < count; ++index) run(index);
  }
  if (count > 0) run(0);
  for (std::thread& thread : threads) thread.join();
  if (thrown) std::rethrow_exception(thrown);
}

std::size_t stretchCount(std::size_t items, std::size_t itemsPerStretch) {
  return std::clamp<std::size_t>(items / std::max<std::size_t>(itemsPerStretch, 1), 1, kMostParallelPieces);
}

void runStretchesAtOnce(std::size_t items, std::size_t stretches,
                        const std::function<void(std::size_t stretch, std::size_t begin, std::size_t end)>& stretch) {
  runPiecesAtOnce(stretches, [&](std::size_t k) { stretch(k, items * k / stretches, items * (k + 1) / stretches); });
}

}  // namespace melvorin
