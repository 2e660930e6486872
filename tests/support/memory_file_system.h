/*
 * Keeps a file system in two public containers, a map from path to bytes and a set of folder
 * paths, which a test can fill and inspect directly. Reading, copying and renaming all fetch bytes
 * through contents(), which throws ENOENT for an unknown path.
 */
#pragma once

#include <cerrno>
#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace melvorin::test {

// Files and folders in memory, with the rules of the real file system: a copy never replaces a file, a
// folder needs its parent. Paths are plain texts ("/a/b"); the root "/" always exists.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  // Entries carry no slash at the end, except the root, because lookups strip it first: "/a/" is
  // found as "/a".
  std::set<std::string> folders{"/"};

  bool exists(const std::string& path) override { return isFile(path) || isFolder(path); }
  bool isFolder(const std::string& path) override { return folders.contains(withoutSlash(path)); }
  bool isFile(const std::string& path) override { return files.contains(path); }
  FileBytes readFile(const std::string& path, std::size_t limit) override {
    // A limit beyond the end gives the whole file.
    const std::string bytes = contents(path).substr(0, limit);
    FileBytes read;
    if (!read.reserve(bytes.size())) throw Failure::system(ENOMEM, path);
    bytes.copy(read.data(), bytes.size());
    read.setSize(bytes.size());
    return read;
  }
  // Folders in memory have no descriptors to list or read from.
  FileHead readFileHead(int /*folderFd*/, const char* /*name*/, std::span<char> /*buffer*/) override {
    FileHead head;
    // The error is reported in the result, not thrown.
    head.error = ENOSYS;
    return head;
  }
  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    // Pieces are gathered first, so a producer that throws leaves the old file untouched.
    std::string contents;
    produce([&](std::string_view piece) { contents += piece; });
    files[path] = contents;
  }
  void renameNoReplace(const std::string& from, const std::string& to) override {
    if (exists(to)) throw Failure::system(EEXIST, to);
    // The right side is evaluated first, so a missing source throws before an entry for the target
    // appears.
    files[to] = contents(from);
    files.erase(from);
  }
  void copyNoReplace(const std::string& from, const std::string& to) override {
    // A missing parent is reported before an existing target.
    if (!isFolder(parentOf(to))) throw Failure::system(ENOENT, to);
    if (exists(to)) throw Failure::system(EEXIST, to);
    files[to] = contents(from);
  }
  void createFolder(const std::string& path, mode_t /*permissions*/) override {
    const std::string folder = withoutSlash(path);
    // Creating a folder that exists succeeds without a change.
    if (isFolder(folder)) return;
    // The check for empty is needed because parentOf("") gives "/", which always passes.
    if (folder.empty() || !isFolder(parentOf(folder)) || isFile(folder)) throw Failure::system(ENOENT, path);
    folders.insert(folder);
  }

 private:
  const std::string& contents(const std::string& path) const {
    const auto file = files.find(path);
    if (file == files.end()) throw Failure::system(ENOENT, path);
    return file->second;
  }
  static std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
  // "/a/b" gives "/a"; "/a" and a name without a slash both give "/".
  static std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
  }
};

}  // namespace melvorin::test
