/*
 * Starts a thread for each piece from 1 up, runs piece 0 itself, joins them and only then rethrows
 * the first exception caught.
 */
#include "platform/parallel_pieces.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace melvorin {

void runPiecesAtOnce(std::size_t count, const std::function<void(std::size_t piece)>& piece) {
  std::exception_ptr thrown;
  std::mutex thrownMutex;
  // An exception that left a thread's function would end the program, so it is caught here; the
  // lock orders pieces that throw at the same moment.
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

}  // namespace melvorin
