/*
 * Answers look-ups from a folder listing that is read once and kept, so later changes in a listed
 * folder go unnoticed.
 */
#include "file_ops/folder_names.h"

#include "platform/folder_listing.h"

namespace melvorin {

bool FolderNames::exists(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b.kar" splits into the key "a/" and the name "b.kar"; without a slash the key is empty and
  // "." is listed.
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  auto [folder, added] = folders_.try_emplace(path.substr(0, nameStart));
  if (added) {
    OpenFolder open(folder->first.empty() ? "." : folder->first);
    if (open.isOpen()) {
      std::unordered_set<std::string>& names = folder->second.emplace();
      for (FolderEntry& entry : open.readEntries()) names.insert(std::move(entry.name));
    }
  }
  if (!folder->second) return files_.exists(path);
  return folder->second->count(path.substr(nameStart)) != 0;
}

}  // namespace melvorin
