#pragma once

#include <cstddef>
#include <functional>

namespace melvorin {

// The most threads a piece of work is spread over: more only meet at the memory and the allocator.
inline constexpr std::size_t kMostParallelPieces = 8;

// Runs piece(0) to piece(count - 1) at once, piece 0 on the calling thread and each other one on a thread
// of its own, and returns when all have ended. What the first throwing piece threw is thrown here.
void runPiecesAtOnce(std::size_t count, const std::function<void(std::size_t piece)>& piece);

}  // namespace melvorin
