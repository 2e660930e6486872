#pragma once

namespace melvorin {

// In place of a number of readers: readers that start few and grow while their reads wait on the disk.
inline constexpr int kGrowingReaders = 0;

}  // namespace melvorin
