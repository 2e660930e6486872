#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace melvorin {

// What an entry is after following links. Everything that is neither a folder nor a regular file
// (dangling links, sockets, FIFOs, devices) is Other.
enum class EntryKind { Folder, File, Other };

struct FolderEntry {
  std::string name;  // native bytes
  EntryKind kind = EntryKind::Other;
};

// A folder's identity on disk, so that a folder reached twice (through links) is listed once.
struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

struct FolderIdentityHash {
  std::size_t operator()(const FolderIdentity& id) const noexcept {
    return std::hash<ino_t>()(id.inode) ^ (std::hash<dev_t>()(id.device) << 1);
  }
};

// One folder opened for listing; its descriptor also serves to open the entries relative to it.
class OpenFolder {
 public:
  // A path of any length (also beyond PATH_MAX); isOpen() is false when it cannot be opened as a folder.
  explicit OpenFolder(const std::string& path);
  // The folder `name` inside the open folder `parent`: found by its name alone, however deep the parent.
  OpenFolder(const OpenFolder& parent, const std::string& name);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  FolderIdentity identity() const { return identity_; }

  // Every entry except "." and "..", in the order the disk gives. The kind comes from the listing
  // itself; only links and entries of unknown type are looked up. Read with few calls: a buffer of
  // 256 KiB takes thousands of entries at once.
  std::vector<FolderEntry> readEntries();

 private:
  // Closes the folder again when it cannot be looked at.
  void learnIdentity();

  int fd_ = -1;
  FolderIdentity identity_;
};

}  // namespace melvorin
