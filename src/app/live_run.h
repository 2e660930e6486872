#pragma once

#include <chrono>
#include <functional>

namespace melvorin {

// Runs `work` on a thread of its own while this thread goes on with its events, so that the windows
// repaint and can be moved; user input waits until `work` ends, so no command starts meanwhile.
// `tick` is called on this thread every `interval` and once at the end. A failure thrown by `work` is
// thrown again here.
void runWithLiveWindows(const std::function<void()>& work, const std::function<void()>& tick,
                        std::chrono::milliseconds interval);

}  // namespace melvorin
