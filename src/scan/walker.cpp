#include "scan/walker.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <utility>

#include "platform/cp1251.h"
#include "scan/head_reader_pool.h"
#include "scan/walk_folder.h"

namespace melvorin {
namespace {

// A folder waiting to be listed. The root is held as empty texts, so that joining "/" and a name gives "/name".
struct QueuedFolder {
  std::string nativePath;
  std::string text;  // Windows-1251, converted name by name
};

QueuedFolder chosenQueuedFolder(const std::string& chosenFolder) {
  QueuedFolder folder{chosenFolder, {}};
  while (!folder.nativePath.empty() && folder.nativePath.back() == '/') {
    folder.nativePath.pop_back();
  }
  // Each name on its own: one name copied from Windows must not spoil the conversion of the others.
  std::size_t begin = 0;
  while (begin <= folder.nativePath.size()) {
    const std::size_t end = std::min(folder.nativePath.find('/', begin), folder.nativePath.size());
    if (begin > 0) {
      folder.text += '/';
    }
    folder.text += fileNameToCp1251(std::string_view(folder.nativePath).substr(begin, end - begin));
    begin = end + 1;
  }
  return folder;
}

// Batches of reads queued and not yet taken at most (up to 16 files each). Each holds its folder open, so
// this also bounds the open descriptors, well below the usual limit of 1024.
constexpr std::size_t kReadWindow = 64;

// Lists folders one after the other in walk order while the reader pool reads the karaoke files, and takes
// the results back in walk order. The listing runs ahead of the results by at most the read window;
// whatever it finds beyond the first file that cannot be read is dropped, so the rows, the stop, the
// limits and the progress steps are those of reading each file as it is listed.
class Walk {
 public:
  Walk(const WalkLimits& limits, const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files,
       int readers, const KnownFileLookup& known)
      : limits_(limits),
        progress_(progress),
        withKnownFiles_(static_cast<bool>(known)),
        reads_(readers, files, dateTimeTexts, known) {}

  WalkResult run(const std::string& chosenFolder);

 private:
  bool readFailed() const { return stoppedBy(result_.stop, WalkStop::Reason::ReadFailed); }
  enum class Listing { Done, AlreadyListed };

  Listing list(const QueuedFolder& folder);
  void countFileForProgress();
  void takeReads();
  void takeOldestReads();
  void giveDueProgressSteps();

  const WalkLimits& limits_;
  const WalkProgress& progress_;
  const bool withKnownFiles_;
  HeadReaderPool reads_;
  std::deque<QueuedFolder> pending_;
  std::unordered_set<FolderIdentity, FolderIdentityHash> listed_;
  int listingCount_ = 0;
  int dotDotCount_ = 0;
  int filesSinceProgress_ = 0;
  // Per progress step not yet given: how many reads were queued before it. A step is given once all of
  // those are taken, so that it falls between the same rows as in a walk that reads as it lists.
  std::deque<std::uint64_t> dueProgressSteps_;
  std::uint64_t readsQueued_ = 0;
  std::uint64_t readsTaken_ = 0;
  WalkResult result_;
};

WalkResult Walk::run(const std::string& chosenFolder) {
  if (chosenFolder.empty()) {
    return {};
  }
  pending_.push_back(chosenQueuedFolder(chosenFolder));
  bool tooManyFolders = false;
  while (!pending_.empty() && !readFailed()) {
    const QueuedFolder folder = std::move(pending_.front());
    pending_.pop_front();
    if (list(folder) == Listing::AlreadyListed) {
      continue;
    }
    ++listingCount_;
    if (dotDotCount_ > limits_.dotDotLimit) {
      result_.stop = WalkStop{WalkStop::Reason::DotDotLimit, {}, 0};
      break;
    }
    if (listingCount_ > limits_.maxListings) {
      tooManyFolders = true;
      break;
    }
  }
  // The files listed before the stop are still to be taken.
  while (reads_.outstanding() > 0 && !readFailed()) {
    takeOldestReads();
  }
  if (!readFailed()) {
    giveDueProgressSteps();
    // Only when no earlier file stopped the walk.
    if (tooManyFolders) result_.stop = WalkStop{WalkStop::Reason::TooManyFolders, {}, 0};
  }
  return std::move(result_);
}

Walk::Listing Walk::list(const QueuedFolder& queued) {
  auto folder = std::make_shared<ReadFolder>(queued.nativePath.empty() ? "/" : queued.nativePath);
  if (!folder->open.isOpen()) {
    return Listing::Done;  // unreadable or vanished: a listing with nothing in it
  }
  if (!listed_.insert(folder->open.identity()).second) {
    return Listing::AlreadyListed;  // reached again through a link; this is what ends link loops
  }
  folder->nativePath = queued.nativePath;
  folder->text = queued.text;
  const bool folderHasDotDot = queued.nativePath.find("/..") != std::string::npos;
  for (const FolderEntry& entry : entriesInNameOrder(folder->open)) {
    if (entry.kind == EntryKind::Folder) {
      pending_.push_back({queued.nativePath + "/" + entry.name, queued.text + "/" + fileNameToCp1251(entry.name)});
      continue;
    }
    if (entry.kind == EntryKind::Other) {
      continue;  // not a file: no row, and it counts for nothing
    }
    countFileForProgress();
    if (folderHasDotDot || entry.name.starts_with("..")) {
      ++dotDotCount_;
    } else if (isKaraokeName(entry.name)) {
      dotDotCount_ = 0;
      ++readsQueued_;
      if (reads_.queue(folder, entry.name)) {
        takeReads();
      }
      if (readFailed()) {
        break;
      }
    }
  }
  if (reads_.submit()) {
    takeReads();
  }
  return Listing::Done;
}

void Walk::countFileForProgress() {
  if (++filesSinceProgress_ == kFilesPerProgressStep) {
    filesSinceProgress_ = 0;
    dueProgressSteps_.push_back(readsQueued_);
    giveDueProgressSteps();
  }
}

// Takes what is read already, and waits while the window is full.
void Walk::takeReads() {
  while (!readFailed() && reads_.outstanding() > 0 && (reads_.outstanding() >= kReadWindow || reads_.oldestIsDone())) {
    takeOldestReads();
  }
}

void Walk::takeOldestReads() {
  ReadBatch batch = reads_.takeOldest();
  for (HeadRead& read : batch.reads) {
    giveDueProgressSteps();
    ++readsTaken_;
    if (read.error != 0) {
      // A file read before the dot-dot stop was listed before it: its failure is the stop.
      result_.stop = WalkStop{WalkStop::Reason::ReadFailed, batch.folder->nativePath + "/" + read.name, read.error};
      return;
    }
    result_.rows.push_back(std::move(read.row));
    if (withKnownFiles_) result_.knownFiles.push_back(read.known);
  }
}

void Walk::giveDueProgressSteps() {
  while (!dueProgressSteps_.empty() && dueProgressSteps_.front() <= readsTaken_) {
    dueProgressSteps_.pop_front();
    if (progress_) {
      progress_();
    }
  }
}

}  // namespace

bool isKaraokeName(std::string_view name) {
  return name.find("kar") != std::string_view::npos || name.find("KAR") != std::string_view::npos;
}

WalkResult walk(const std::string& chosenFolder, const WalkLimits& limits, const DateTimeTexts& dateTimeTexts,
                const WalkProgress& progress, FileSystem& files, int readers, const KnownFileLookup& known) {
  return Walk(limits, dateTimeTexts, progress, files, readers, known).run(chosenFolder);
}

}  // namespace melvorin
