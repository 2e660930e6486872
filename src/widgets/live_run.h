#pragma once

#include <chrono>
#include <functional>

#include "platform/batch_runner.h"

class QProgressBar;

namespace melvorin {

// Runs `work` on a thread of its own while this thread goes on with its events, so that the windows
// repaint and can be moved; user input waits until `work` ends, so no command starts meanwhile.
// `tick` is called on this thread every `interval` and once at the end. A failure thrown by `work` is
// thrown again here.
void runWithLiveWindows(const std::function<void()>& work, const std::function<void()>& tick,
                        std::chrono::milliseconds interval);

// Runs a batch's work the same way, with `bar` showing between its minimum and maximum how far the
// work says it has come; a total of 0 says the work cannot tell, and the bar shows that it is busy.
// The bar stands at its maximum when the work ends.
void runWithProgressBar(QProgressBar& bar, const BatchWork& work);

}  // namespace melvorin
