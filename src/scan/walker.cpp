#include "scan/walker.h"

#include <array>
#include <deque>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/cp1251.h"
#include "scan/extractor.h"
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

class Walk {
 public:
  Walk(const WalkLimits& limits, const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files)
      : limits_(limits), dateTimeTexts_(dateTimeTexts), progress_(progress), files_(files) {}

  WalkResult run(const std::string& chosenFolder);

 private:
  enum class Listing { Done, AlreadyListed, ReadFailed };

  Listing list(const QueuedFolder& folder);
  void countFileForProgress();
  bool catalogue(int folderFd, const QueuedFolder& folder, const std::string& name);

  const WalkLimits& limits_;
  const DateTimeTexts& dateTimeTexts_;
  const WalkProgress& progress_;
  FileSystem& files_;
  std::deque<QueuedFolder> pending_;
  std::unordered_set<FolderIdentity, FolderIdentityHash> listed_;
  std::array<char, kHeadSize> head_{};
  int listingCount_ = 0;
  int dotDotCount_ = 0;
  int filesSinceProgress_ = 0;
  WalkResult result_;
};

WalkResult Walk::run(const std::string& chosenFolder) {
  if (chosenFolder.empty()) {
    return {};
  }
  pending_.push_back(chosenQueuedFolder(chosenFolder));
  while (!pending_.empty()) {
    const QueuedFolder folder = std::move(pending_.front());
    pending_.pop_front();
    const Listing listing = list(folder);
    if (listing == Listing::ReadFailed) {
      break;
    }
    if (listing == Listing::AlreadyListed) {
      continue;
    }
    ++listingCount_;
    if (dotDotCount_ > limits_.dotDotLimit) {
      break;
    }
    if (listingCount_ > limits_.maxListings) {
      result_.tooManyFolders = true;
      break;
    }
  }
  return std::move(result_);
}

Walk::Listing Walk::list(const QueuedFolder& folder) {
  OpenFolder open(folder.nativePath.empty() ? "/" : folder.nativePath);
  if (!open.isOpen()) {
    return Listing::Done;  // unreadable or vanished: a listing with nothing in it
  }
  if (!listed_.insert(open.identity()).second) {
    return Listing::AlreadyListed;  // reached again through a link; this is what ends link loops
  }
  const bool folderHasDotDot = folder.nativePath.find("/..") != std::string::npos;
  for (const FolderEntry& entry : entriesInNameOrder(open)) {
    if (entry.kind == EntryKind::Folder) {
      pending_.push_back({folder.nativePath + "/" + entry.name, folder.text + "/" + fileNameToCp1251(entry.name)});
      continue;
    }
    if (entry.kind == EntryKind::Other) {
      continue;  // not a file: no row, and it counts for nothing
    }
    countFileForProgress();
    if (folderHasDotDot || entry.name.starts_with("..")) {
      ++dotDotCount_;
    } else if (isKaraokeName(entry.name) && !catalogue(open.fd(), folder, entry.name)) {
      return Listing::ReadFailed;
    }
  }
  return Listing::Done;
}

void Walk::countFileForProgress() {
  if (++filesSinceProgress_ == kFilesPerProgressStep) {
    filesSinceProgress_ = 0;
    if (progress_) {
      progress_();
    }
  }
}

bool Walk::catalogue(int folderFd, const QueuedFolder& folder, const std::string& name) {
  dotDotCount_ = 0;
  const FileHead head = files_.readFileHead(folderFd, name.c_str(), head_);
  std::string nativePath = folder.nativePath + "/" + name;
  if (head.error != 0) {
    result_.readFailed = true;
    result_.failedPath = std::move(nativePath);
    result_.failureText = std::generic_category().message(head.error);
    return false;
  }
  const DirectoryEntry entry{fileNameToCp1251(name), head.size, head.modified};
  SongRow row = buildRow(folder.text, entry, head.bytes, dateTimeTexts_);
  row.nativePath = std::move(nativePath);
  result_.rows.push_back(std::move(row));
  return true;
}

}  // namespace

bool isKaraokeName(std::string_view name) {
  return name.find("kar") != std::string_view::npos || name.find("KAR") != std::string_view::npos;
}

WalkResult walk(const std::string& chosenFolder, const WalkLimits& limits, const DateTimeTexts& dateTimeTexts,
                const WalkProgress& progress, FileSystem& files) {
  return Walk(limits, dateTimeTexts, progress, files).run(chosenFolder);
}

}  // namespace melvorin
