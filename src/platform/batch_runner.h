#pragma once

#include <functional>

#include "platform/progress_steps.h"

namespace melvorin {

// The long part of a batch (the disk work of renames, copies, the header rewrite ...); it tells
// `progress` how far it has come (a total of 0: it cannot tell).
using BatchWork = std::function<void(const WorkProgress& progress)>;

// Runs a batch's long part. The program runs it on a thread of its own while its windows stay drawn
// and a bar follows the progress, so the work may read the table but must not change it: the batch
// changes the table after the work, on the calling thread. Empty: the work runs here.
using BatchRunner = std::function<void(const BatchWork& work)>;

inline void runBatchWork(const BatchRunner& runner, const BatchWork& work) {
  if (runner) {
    runner(work);
  } else {
    work({});
  }
}

// Runs work that cannot tell how far it has come (a print laid out inside Qt, a word processor's run).
inline void runBatchWorkWithoutSteps(const BatchRunner& runner, const std::function<void()>& work) {
  runBatchWork(runner, [&work](const WorkProgress& progress) {
    if (progress) progress(0, 0);
    work();
  });
}

}  // namespace melvorin
