/*
 * Moves the reading of a source to a second thread through a ring of three chunks. The thread
 * fills the chunk after the full ones and counts it full; read() empties the oldest and gives it
 * back. The mutex guards the ring's counters and flags, while the bytes are copied outside it,
 * since a chunk belongs to one thread at a time.
 */
#include "excel/read_ahead_source.h"

#include <algorithm>
#include <cstring>

namespace melvorin {

ReadAheadSource::ReadAheadSource(XmlSource& source) : source_(source) {
  for (Chunk& chunk : chunks_) chunk.bytes = std::make_unique_for_overwrite<char[]>(kChunkBytes);
  thread_ = std::thread([this] { readAhead(); });
}

ReadAheadSource::~ReadAheadSource() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  // The thread uses the source and the chunks, so both must stay until it has ended.
  thread_.join();
}

void ReadAheadSource::readAhead() {
  for (;;) {
    std::size_t next = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopped_ || full_ < chunks_.size(); });
      if (stopped_) return;
      next = (first_ + full_) % chunks_.size();
    }
    // The chunk is this thread's until it is counted full.
    Chunk& chunk = chunks_[next];
    std::size_t got = 0;
    std::exception_ptr failure;
    try {
      got = source_.read(chunk.bytes.get(), kChunkBytes);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      if (got > 0) {
        chunk.size = got;
        chunk.taken = 0;
        ++full_;
      } else {
        // No bytes means the end or a failure; a plain end leaves the failure null.
        ended_ = true;
        failure_ = failure;
      }
    }
    changed_.notify_all();
    if (got == 0) return;
  }
}

std::size_t ReadAheadSource::read(char* into, std::size_t size) {
  Chunk* chunk = nullptr;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_ > 0 || ended_; });
    // Chunks filled before the end or a failure are handed out first.
    if (full_ == 0) {
      if (failure_) std::rethrow_exception(failure_);
      return 0;
    }
    chunk = &chunks_[first_];
  }
  // A full chunk is this thread's until it is given back.
  const std::size_t n = std::min(size, chunk->size - chunk->taken);
  std::memcpy(into, chunk->bytes.get() + chunk->taken, n);
  chunk->taken += n;
  // A call gives at most the rest of one chunk, so it may return less than asked for.
  if (chunk->taken == chunk->size) {
    {
      const std::lock_guard lock(mutex_);
      first_ = (first_ + 1) % chunks_.size();
      --full_;
    }
    changed_.notify_all();
  }
  return n;
}

}  // namespace melvorin
