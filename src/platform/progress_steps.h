#pragma once

#include <algorithm>
#include <functional>
#include <utility>

namespace melvorin {

// Told how far a long operation has come: `done` of `total` units; `done` reaches `total` at the end.
using WorkProgress = std::function<void(int done, int total)>;

// Share `index` (from 0) of `count` equal shares of `whole`: the part's own 0 to total fills that share.
inline WorkProgress progressShare(WorkProgress whole, int index, int count) {
  if (!whole) return {};
  return [whole = std::move(whole), index, count](int done, int total) { whole(index * total + done, count * total); };
}

// Counts the units of a piece of work and tells `report` after about every 800th part of them, so that a
// bar moves steadily at next to no cost.
class ProgressSteps {
 public:
  ProgressSteps(const WorkProgress& report, int total)
      : report_(report), total_(std::max(1, total)), stride_(std::max(1, total / 800)) {}

  void advance() {
    if (++done_ % stride_ == 0 && report_) report_(std::min(done_, total_), total_);
  }
  void finish() {
    if (report_) report_(total_, total_);
  }

 private:
  const WorkProgress& report_;
  int total_;
  int stride_;
  int done_ = 0;
};

}  // namespace melvorin
