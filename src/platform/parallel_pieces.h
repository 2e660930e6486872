#pragma once

#include <cstddef>
#include <functional>

namespace melvorin {

// The most threads a piece of work is spread over: more only meet at the memory and the allocator.
inline constexpr std::size_t kMostParallelPieces = 8;

// Runs piece(0) to piece(count - 1) at once, piece 0 on the calling thread and each other one on a thread
// of its own, and returns when all have ended. What the first throwing piece threw is thrown here.
void runPiecesAtOnce(std::size_t count, const std::function<void(std::size_t piece)>& piece);

// Into how many stretches `items` are cut so that each has about `itemsPerStretch` (at least one stretch,
// at most kMostParallelPieces).
std::size_t stretchCount(std::size_t items, std::size_t itemsPerStretch);

// Cuts items 0 to items - 1 into `stretches` stretches in order and runs stretch(k, begin, end) for each at
// once, as runPiecesAtOnce does.
void runStretchesAtOnce(std::size_t items, std::size_t stretches,
                        const std::function<void(std::size_t stretch, std::size_t begin, std::size_t end)>& stretch);

}  // namespace melvorin
