#include "scan/head_reader_pool.h"

#include <sys/resource.h>

#include <array>
#include <optional>
#include <utility>

#include "platform/cp1251.h"
#include "scan/extractor.h"

namespace melvorin {
namespace {

// Files a reader takes at once: enough that the lock and the wake-ups are rare (with 16 a warm scan took
// a third longer), few enough that a folder's files still spread over several readers when the disk is
// slow.
constexpr std::size_t kFilesPerBatch = 64;
// With a known-file lookup most files are only looked up, which costs less than waking a reader: a
// batch then takes a whole folder of usual size, so that the wake-ups do not outweigh the work.
constexpr std::size_t kFilesPerBatchWithLookup = 256;

}  // namespace

HeadReaderPool::HeadReaderPool(int readers, FileSystem& files, const DateTimeTexts& dateTimeTexts,
                               const KnownFileLookup& known, const RowEncoder& encode,
                               const TextWidthMeasure* tableMeasure)
    : files_(files),
      dateTimeTexts_(dateTimeTexts),
      known_(known),
      encode_(encode),
      tableMeasure_(encode || known ? nullptr : tableMeasure),
      batchSize_(readers == 1 ? 1
                 : known      ? kFilesPerBatchWithLookup
                              : kFilesPerBatch),
      mostReaders_(static_cast<std::size_t>(readers == kGrowingReaders ? kMostReaders : std::max(readers, 1))) {
  if (readers == 1) return;
  readers_.reserve(mostReaders_);
  const int first = readers == kGrowingReaders ? kFirstReaders : readers;
  for (int i = 0; i < first; ++i) addReader();
}

void HeadReaderPool::addReader() {
  readers_.emplace_back([this] { serve(); });
  readerCount_.fetch_add(1, std::memory_order_relaxed);
}

HeadReaderPool::~HeadReaderPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& reader : readers_) reader.join();
}

void HeadReaderPool::read(Slot& slot, std::span<char> head) const {
  const ReadFolder& folder = *slot.batch.folder;
  // Made ready here, where the rows are made, so that taking them in costs the table's thread nothing.
  std::optional<WidestTextFinder> widest;
  if (tableMeasure_) widest.emplace(*tableMeasure_);
  SongTable::NumberText number;
  try {
    for (HeadRead& read : slot.batch.reads) {
      if ((read.known = knownNumber(folder, read.name)) == kUnknownFile) {
        const FileHead file = files_.readFileHead(folder.open.fd(), read.name.c_str(), head);
        if (file.error != 0) {
          read.error = file.error;
          break;  // nothing after a failure is wanted
        }
        const DirectoryEntry entry{fileNameToCp1251(read.name), file.size, file.modified};
        read.row = buildRow(folder.text, entry, file.bytes, dateTimeTexts_);
        if (encode_) {
          encode_(read.row, slot.batch.encoded);
          read.row = {};  // freed here, by the thread that made it
        } else {
          read.row.nativePath = folder.nativePath + "/" + read.name;
          if (widest) {
            read.row.cells.set(kNumberColumn, number.of(read.rowNumber, false));
            read.file = TableRowFile::of(read.row);
            widest->add(read.row.cells);
          }
        }
      }
      read.encodedEnd = slot.batch.encoded.size();
    }
  } catch (...) {
    slot.thrown = std::current_exception();
  }
  if (widest) slot.batch.widest = widest->widest();
}

// A file whose size cannot be looked up is read, so that its failure is the read's failure.
int HeadReaderPool::knownNumber(const ReadFolder& folder, const std::string& name) const {
  if (!known_) return kUnknownFile;
  const FileStatus status = files_.fileStatus(folder.open.fd(), name.c_str());
  if (status.error != 0) return kUnknownFile;
  return known_({folder.nativePath, folder.text, name, status.size, status.modified});
}

bool HeadReaderPool::queue(const std::shared_ptr<const ReadFolder>& folder, std::string name) {
  const bool submitted = gathering_ && gathering_->batch.folder != folder && submit();
  if (!gathering_) {
    gathering_ = std::make_unique<Slot>();
    gathering_->batch.folder = folder;
    gathering_->batch.reads.reserve(batchSize_);
  }
  // Made in place: a read holds a row's many texts, and moving them all costs the walk's thread per file.
  HeadRead& read = gathering_->batch.reads.emplace_back();
  read.name = std::move(name);
  read.rowNumber = ++queued_;
  return gathering_->batch.reads.size() == batchSize_ ? submit() : submitted;
}

bool HeadReaderPool::submit() {
  if (!gathering_) return false;
  ++submitted_;
  // Twice the readers while the disk keeps them waiting: the disk's depth is reached within a few batches.
  if (readers_.size() < mostReaders_ && diskWaited_.exchange(false, std::memory_order_relaxed))
    for (std::size_t added = std::min(readers_.size(), mostReaders_ - readers_.size()); added > 0; --added) addReader();
  if (readers_.empty()) {
    read(*gathering_, ownHead_);
    gathering_->done = true;
  }
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    slots_.push_back(std::move(gathering_));
    // One wake-up from here at a time: the reader it wakes wakes the next (waking a thread costs the
    // walk's thread, which lists the folders for all of them, more than listing a batch of files).
    wake = idleReaders_ > 0 && !wakeUnanswered_;
    wakeUnanswered_ = wakeUnanswered_ || wake;
  }
  if (wake) work_.notify_one();
  return true;
}

bool HeadReaderPool::oldestIsDone() {
  const std::lock_guard lock(mutex_);
  return !slots_.empty() && slots_.front()->done;
}

ReadBatch HeadReaderPool::takeOldest() {
  std::unique_ptr<Slot> slot;
  {
    std::unique_lock lock(mutex_);
    takerWaits_ = true;
    finished_.wait(lock, [this] { return slots_.front()->done; });
    takerWaits_ = false;
    slot = std::move(slots_.front());
    slots_.pop_front();
    ++taken_;
  }
  if (slot->thrown) std::rethrow_exception(slot->thrown);
  return std::move(slot->batch);
}

// The thread's count of blocks read from the disk tells a batch that waited for it from one that came
// from the page cache, whatever else keeps the cores busy.
void HeadReaderPool::readWatchingTheDisk(Slot& slot, std::span<char> head) {
  if (readerCount_.load(std::memory_order_relaxed) >= mostReaders_) {
    read(slot, head);
    return;
  }
  rusage before{};
  rusage after{};
  const bool counted = ::getrusage(RUSAGE_THREAD, &before) == 0;
  read(slot, head);
  if (counted && ::getrusage(RUSAGE_THREAD, &after) == 0 && after.ru_inblock > before.ru_inblock)
    diskWaited_.store(true, std::memory_order_relaxed);
}

void HeadReaderPool::serve() {
  std::array<char, kHeadSize> head{};
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idleReaders_;
    while (!stopping_ && !unstartedBatches()) {
      work_.wait(lock);
      wakeUnanswered_ = false;  // also when another reader took the batch first
    }
    --idleReaders_;
    if (stopping_) return;
    // Batches before the started ones may have been taken meanwhile; the index counts from the oldest.
    Slot& slot = *slots_[started_++ - taken_];
    if (unstartedBatches() && idleReaders_ > 0) work_.notify_one();
    lock.unlock();
    readWatchingTheDisk(slot, head);
    lock.lock();
    slot.done = true;
    if (takerWaits_ && &slot == slots_.front().get()) finished_.notify_one();
  }
}

}  // namespace melvorin
