#pragma once

#include <cstddef>
#include <functional>

namespace melvorin {

// How many threads chunkedWork() uses for `count` items in chunks of `chunk`: up to four, no more than
// the machine's cores or the chunks.
std::size_t chunkedWorkThreads(std::size_t count, std::size_t chunk);

// Calls work(thread, first, end) for the chunks [first, end) of the items 0 to count, spread over
// chunkedWorkThreads() threads (thread 0 the calling one; what a call throws is thrown here), and
// reached(items done so far) on the calling thread after each of its chunks.
void chunkedWork(std::size_t count, std::size_t chunk,
                 const std::function<void(std::size_t thread, std::size_t first, std::size_t end)>& work,
                 const std::function<void(std::size_t done)>& reached = {});

}  // namespace melvorin
