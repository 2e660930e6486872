#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace melvorin::test {

// Guards a step that must not wait for the FIFOs it meets: past the time limit it opens each FIFO for
// writing and closes it again, which lets a reader stuck in opening or reading one go on (it sees an
// empty file), and keeps each open for reading until it ends, which lets a writer stuck in opening one
// go on (a small write fits in the pipe), so that a hang ends as a failed expectation instead of a test
// that never ends.
class FifoWatchdog {
 public:
  FifoWatchdog(std::vector<std::string> fifos, std::chrono::seconds limit)
      : fifos_(std::move(fifos)), thread_([this, limit] { watch(limit); }) {}
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  ~FifoWatchdog() {
    done_ = true;
    thread_.join();
    for (const int fd : readEnds_)
      if (fd >= 0) ::close(fd);
  }

  // True once the limit passed while the step was still running: it waited for a FIFO.
  bool fired() const { return fired_; }

 private:
  void watch(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (std::chrono::steady_clock::now() < deadline) continue;
      if (!fired_) {
        for (const std::string& fifo : fifos_)
          readEnds_.push_back(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
      }
      fired_ = true;
      for (const std::string& fifo : fifos_) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
    }
  }

  std::vector<std::string> fifos_;
  std::vector<int> readEnds_;  // the watching thread's alone until it has ended
  std::atomic<bool> done_{false};
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace melvorin::test
