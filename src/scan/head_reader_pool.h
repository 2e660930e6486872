#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/song_table.h"
#include "model/widest_texts.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "scan/extractor.h"
#include "scan/known_file.h"
#include "scan/reader_count.h"

namespace melvorin {

// A listed folder whose karaoke files are being read; it stays open until the last of its reads is taken.
struct ReadFolder {
  explicit ReadFolder(const std::string& path) : open(path) {}
  ReadFolder(const ReadFolder& parent, const std::string& name) : open(parent.open, name) {}

  OpenFolder open;
  std::string nativePath;
  std::string text;  // Windows-1251
};

// One karaoke file to read and, once read, its row or the errno of its failure; or the lookup's number
// for it when the caller has its row already (the head is then not read and the row stays empty).
struct HeadRead {
  std::string name;
  SongRow row;  // empty when the pool encodes the rows
  int error = 0;
  int known = kUnknownFile;
  std::size_t encodedEnd = 0;  // with an encoder: where this row's bytes end in the batch's bytes
  int rowNumber = 0;           // the file's place among the files queued, from 1
  TableRowFile file;           // with a table measure: the row's file
};

// Files of one folder, read one after the other by one reader.
struct ReadBatch {
  std::shared_ptr<const ReadFolder> folder;
  std::vector<HeadRead> reads;
  std::string encoded;  // with an encoder: the rows' bytes one after the other
  WidestTexts widest;   // with a table measure: of the rows read, up to a failed read
};

// Turns a row into the bytes its caller writes out, on the reader that built it.
using RowEncoder = std::function<void(const SongRow& row, std::string& out)>;

// Reads the heads of karaoke files and builds their rows on a pool of reader threads; the results are
// taken back in the order the files were queued. Files go to the readers in batches of a folder's
// files, so that the threads meet at the lock once per batch, not once per file. With one reader there
// are no threads: a file is read when it is queued, as a plain walk would read it. With
// kGrowingReaders the pool starts with kFirstReaders and doubles them whenever a batch had to wait for
// the disk, up to kMostReaders: a warm cache keeps the threads few, a cold one gets the disk's full depth.
class HeadReaderPool {
 public:
  static constexpr int kFirstReaders = 8;
  static constexpr int kMostReaders = 32;

  // `files`, `dateTimeTexts`, `known`, `encode` and `tableMeasure` (when given) are used from every reader
  // at once. `readers`: a number, or kGrowingReaders. With `encode`, the batches hold the rows' bytes, not
  // the rows. Else, with `tableMeasure` and without `known`, the rows are made ready for a table: each
  // numbered with its place among the files queued, its file made, the batch's widest texts measured.
  HeadReaderPool(int readers, FileSystem& files, const DateTimeTexts& dateTimeTexts, const KnownFileLookup& known = {},
                 const RowEncoder& encode = {}, const TextWidthMeasure* tableMeasure = nullptr);
  // Drops the batches not yet started and waits for those under way.
  ~HeadReaderPool();
  HeadReaderPool(const HeadReaderPool&) = delete;
  HeadReaderPool& operator=(const HeadReaderPool&) = delete;

  // Adds a file to the batch being gathered, which goes to the readers when it is full or when a file
  // of another folder comes. True when a batch went to the readers.
  bool queue(const std::shared_ptr<const ReadFolder>& folder, std::string name);
  // Hands the batch being gathered to the readers, full or not. True when there was one.
  bool submit();
  // Batches handed to the readers and not yet taken.
  std::size_t outstanding() const { return submitted_ - taken_; }
  // The measure the rows are made ready for a table with, or null when they are not.
  const TextWidthMeasure* tableMeasure() const { return tableMeasure_; }
  // Whether the oldest outstanding batch is read, so that takeOldest() does not wait.
  bool oldestIsDone();
  // The oldest outstanding batch, waiting for it to be read. What its reading threw is thrown here.
  ReadBatch takeOldest();

 private:
  struct Slot {
    ReadBatch batch;
    std::exception_ptr thrown;  // what reading threw, to be thrown again on the walk's thread
    bool done = false;
  };

  void read(Slot& slot, std::span<char> head) const;
  // Reads the batch, noting whether the disk had to be read for it.
  void readWatchingTheDisk(Slot& slot, std::span<char> head);
  void addReader();
  int knownNumber(const ReadFolder& folder, const std::string& name) const;
  void serve();
  bool unstartedBatches() const { return started_ < taken_ + slots_.size(); }

  FileSystem& files_;
  const DateTimeTexts& dateTimeTexts_;
  const KnownFileLookup known_;
  const RowEncoder encode_;
  const TextWidthMeasure* const tableMeasure_;
  const std::size_t batchSize_;
  std::array<char, kHeadSize> ownHead_;  // for reading without threads
  std::unique_ptr<Slot> gathering_;
  std::size_t submitted_ = 0;
  int queued_ = 0;
  std::size_t taken_ = 0;

  std::mutex mutex_;
  std::condition_variable work_;             // a batch to read, or the end
  std::condition_variable finished_;         // the oldest batch is read
  std::deque<std::unique_ptr<Slot>> slots_;  // outstanding, oldest first
  std::size_t started_ = 0;                  // batches handed to readers, counted like submitted_
  int idleReaders_ = 0;
  bool wakeUnanswered_ = false;  // the walk's thread woke a reader that has not woken yet
  bool takerWaits_ = false;
  bool stopping_ = false;
  std::vector<std::thread> readers_;
  const std::size_t mostReaders_;
  std::atomic<std::size_t> readerCount_ = 0;  // readers_.size(), for the readers to look at
  std::atomic<bool> diskWaited_ = false;      // a batch read since the readers last grew waited for the disk
};

}  // namespace melvorin
