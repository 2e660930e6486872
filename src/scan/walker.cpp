#include "scan/walker.h"

#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "scan/head_reader_pool.h"
#include "scan/walk_folder.h"

namespace melvorin {
namespace {

// Where a folder lies: its name and the place of the folder that holds it. Paths are built only for the
// folders that give rows or must be opened by path, so a deep folder does not cost a copy of its path
// at every level.
struct FolderPlace {
  std::shared_ptr<const FolderPlace> up;  // empty for the chosen folder
  std::string nativeName;                 // the chosen folder: its path, "" for "/"
  std::string text;                       // the same in Windows-1251, converted name by name
  bool underDotDot = false;               // the path holds "/.."
};

// The place's path, the names joined by "/" (the root held as empty texts gives "/name").
std::string joinedPath(const FolderPlace& place, std::string FolderPlace::*name) {
  std::vector<const FolderPlace*> chain;
  std::size_t size = 0;
  for (const FolderPlace* p = &place; p; p = p->up.get()) {
    chain.push_back(p);
    size += (p->*name).size() + 1;
  }
  std::string path;
  path.reserve(size);
  for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
    if (p != chain.rbegin()) path += '/';
    path += (*p)->*name;
  }
  return path;
}

// A folder waiting to be listed.
struct QueuedFolder {
  std::shared_ptr<const FolderPlace> place;
  // The listed folder that holds this one, kept open so that this one is opened by its name alone: a
  // deep folder is not looked up again from the root. Empty for the root, and while too many folders
  // are kept open.
  std::shared_ptr<const ReadFolder> parent;
  // Its listing, when a lister has it in hand.
  std::shared_ptr<struct ListingJob> listing;
};

// A folder opened and its entries read in name order; the folder is not open when it cannot be.
struct FolderListing {
  std::shared_ptr<ReadFolder> folder;
  std::vector<FolderEntry> entries;
};

FolderListing listFolder(const FolderPlace& place, const std::shared_ptr<const ReadFolder>& parent);

struct ListingJob {
  std::shared_ptr<const FolderPlace> place;
  std::shared_ptr<const ReadFolder> parent;
  FolderListing result;
  std::exception_ptr thrown;
  bool done = false;
};

// Opens and lists the folders waiting next, on threads of their own, while the walk goes through the
// ones before them: listing is most of what the walk's own thread does.
class FolderLister {
 public:
  explicit FolderLister(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
  }
  ~FolderLister() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  FolderLister(const FolderLister&) = delete;
  FolderLister& operator=(const FolderLister&) = delete;

  std::shared_ptr<ListingJob> submit(const QueuedFolder& folder) {
    auto job = std::make_shared<ListingJob>();
    job->place = folder.place;
    job->parent = folder.parent;
    {
      const std::lock_guard lock(mutex_);
      jobs_.push_back(job);
    }
    work_.notify_one();
    return job;
  }

  FolderListing take(ListingJob& job) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&job] { return job.done; });
    if (job.thrown) std::rethrow_exception(job.thrown);
    return std::move(job.result);
  }

 private:
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      const std::shared_ptr<ListingJob> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      try {
        job->result = listFolder(*job->place, job->parent);
      } catch (...) {
        job->thrown = std::current_exception();
      }
      lock.lock();
      job->done = true;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<ListingJob>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Listers, and the folders they have in hand at most: each holds its folder open.
constexpr int kListers = 4;
constexpr std::size_t kListedAhead = 16;

QueuedFolder chosenQueuedFolder(const std::string& chosenFolder) {
  auto root = std::make_shared<FolderPlace>();
  root->nativeName = chosenFolder;
  std::string& path = root->nativeName;
  while (!path.empty() && path.back() == '/') {
    path.pop_back();
  }
  // Each name on its own: one name copied from Windows must not spoil the conversion of the others.
  std::size_t begin = 0;
  while (begin <= path.size()) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    if (begin > 0) {
      root->text += '/';
    }
    root->text += fileNameToCp1251(std::string_view(path).substr(begin, end - begin));
    begin = end + 1;
  }
  root->underDotDot = path.find("/..") != std::string::npos;
  return {root, nullptr, nullptr};
}

FolderListing listFolder(const FolderPlace& place, const std::shared_ptr<const ReadFolder>& parent) {
  FolderListing listing;
  if (parent) {
    listing.folder = std::make_shared<ReadFolder>(*parent, place.nativeName);
  } else {
    const std::string path = joinedPath(place, &FolderPlace::nativeName);
    listing.folder = std::make_shared<ReadFolder>(path.empty() ? "/" : path);
  }
  if (listing.folder->open.isOpen()) listing.entries = entriesInNameOrder(listing.folder->open);
  return listing;
}

// Batches of reads queued and not yet taken at most (up to 64 files each). Each holds its folder open, so
// this also bounds the open descriptors, well below the usual limit of 1024.
constexpr std::size_t kReadWindow = 64;

// Folders kept open for the folders waiting in them: a quarter of the descriptors the process may open,
// which leaves the read window and the rest of the program room.
std::size_t parentFolderBudget() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return std::min<std::size_t>(limit.rlim_cur / 4, 4096);
}

// Lists folders one after the other in walk order while the reader pool reads the karaoke files, and takes
// the results back in walk order. The listing runs ahead of the results by at most the read window;
// whatever it finds beyond the first file that cannot be read is dropped, so the rows, the stop, the
// limits and the progress steps are those of reading each file as it is listed.
class Walk {
 public:
  Walk(const WalkLimits& limits, const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files,
       int readers, const KnownFileLookup& known, const RowOutput& output, const TextWidthMeasure* tableMeasure)
      : limits_(limits),
        progress_(progress),
        take_(output.take),
        withKnownFiles_(static_cast<bool>(known)),
        reads_(readers, files, dateTimeTexts, known, output.encode, tableMeasure),
        lister_(readers == 1 ? nullptr : std::make_unique<FolderLister>(kListers)) {
    if (const TextWidthMeasure* measure = reads_.tableMeasure())
      result_.facts.measured = MeasuredRows{measure->serial(), {}};
  }

  WalkResult run(const std::string& chosenFolder);

 private:
  bool readFailed() const { return stoppedBy(result_.stop, WalkStop::Reason::ReadFailed); }
  enum class Listing { Done, AlreadyListed };

  Listing list(const QueuedFolder& folder);
  void listAhead();
  void countFileForProgress();
  void takeReads();
  void takeOldestReads();
  void giveDueProgressSteps();

  const WalkLimits& limits_;
  const WalkProgress& progress_;
  const std::function<void(std::string_view)>& take_;
  const bool withKnownFiles_;
  HeadReaderPool reads_;
  std::unique_ptr<FolderLister> lister_;  // none for a walk that reads as it lists
  std::deque<QueuedFolder> pending_;
  std::size_t listedAhead_ = 0;  // the first ones of pending_ are in a lister's hands
  const std::size_t parentBudget_ = parentFolderBudget();
  std::size_t parentsKept_ = 0;  // folders kept open for the folders waiting in them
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
    listAhead();
    const QueuedFolder folder = std::move(pending_.front());
    pending_.pop_front();
    if (folder.listing) --listedAhead_;
    // A folder's subfolders wait next to each other: after the last of them, their parent is let go.
    if (folder.parent && (pending_.empty() || pending_.front().parent != folder.parent)) --parentsKept_;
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
  const FolderPlace& place = *queued.place;
  FolderListing listing = queued.listing ? lister_->take(*queued.listing) : FolderListing{};
  // Opened again here when it could not be ahead, where more folders were open at once.
  if (!listing.folder || !listing.folder->open.isOpen()) listing = listFolder(place, queued.parent);
  const std::shared_ptr<ReadFolder>& folder = listing.folder;
  if (!folder->open.isOpen()) {
    return Listing::Done;  // unreadable or vanished: a listing with nothing in it
  }
  if (!listed_.insert(folder->open.identity()).second) {
    return Listing::AlreadyListed;  // reached again through a link; this is what ends link loops
  }
  bool named = false;  // the folder's paths, made for its first karaoke file
  std::shared_ptr<const ReadFolder> kept;
  for (FolderEntry& entry : listing.entries) {
    if (entry.kind == EntryKind::Folder) {
      if (!kept && parentsKept_ < parentBudget_) {
        kept = folder;
        ++parentsKept_;
      }
      auto below = std::make_shared<FolderPlace>(FolderPlace{queued.place, entry.name, fileNameToCp1251(entry.name),
                                                             place.underDotDot || entry.name.starts_with("..")});
      pending_.push_back({std::move(below), kept, nullptr});
      continue;
    }
    if (entry.kind == EntryKind::Other) {
      continue;  // not a file: no row, and it counts for nothing
    }
    countFileForProgress();
    if (place.underDotDot || entry.name.starts_with("..")) {
      ++dotDotCount_;
    } else if (isKaraokeName(entry.name)) {
      dotDotCount_ = 0;
      ++readsQueued_;
      if (!named) {
        folder->nativePath = joinedPath(place, &FolderPlace::nativeName);
        folder->text = joinedPath(place, &FolderPlace::text);
        named = true;
      }
      if (reads_.queue(folder, std::move(entry.name))) {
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

void Walk::listAhead() {
  if (!lister_) return;
  for (; listedAhead_ < std::min(pending_.size(), kListedAhead); ++listedAhead_) {
    QueuedFolder& next = pending_[listedAhead_];
    next.listing = lister_->submit(next);
  }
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
  // In walk order; a batch's widest texts are those of the rows it gives, up to a failed read.
  std::optional<MeasuredRows>& measured = result_.facts.measured;
  if (measured) measured->widest.addLaterRows(batch.widest);
  std::size_t encodedFrom = 0;
  for (HeadRead& read : batch.reads) {
    giveDueProgressSteps();
    ++readsTaken_;
    if (read.error != 0) {
      // A file read before the dot-dot stop was listed before it: its failure is the stop.
      result_.stop = WalkStop{WalkStop::Reason::ReadFailed, batch.folder->nativePath + "/" + read.name, read.error};
      return;
    }
    if (withKnownFiles_) result_.knownFiles.push_back(read.known);
    if (read.known != kUnknownFile) continue;  // a known file has no row to hand on
    if (take_) {
      take_(std::string_view(batch.encoded).substr(encodedFrom, read.encodedEnd - encodedFrom));
      encodedFrom = read.encodedEnd;
    } else {
      result_.rows.push_back(std::move(read.row));
      if (measured) result_.facts.files.push_back(std::move(read.file));
    }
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
                const WalkProgress& progress, FileSystem& files, int readers, const KnownFileLookup& known,
                const RowOutput& output, const TextWidthMeasure* tableMeasure) {
  return Walk(limits, dateTimeTexts, progress, files, readers, known, output, tableMeasure).run(chosenFolder);
}

}  // namespace melvorin
