#pragma once

namespace melvorin::test {

// A regular file that opens but whose read fails (EIO), also for root, whom permissions do not stop:
// this process's memory read from address 0, which is never mapped. A link to it in a tree stands for
// a karaoke file on a failing disk.
inline constexpr const char* kUnreadableFile = "/proc/self/mem";

}  // namespace melvorin::test
