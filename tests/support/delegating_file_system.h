/*
 * Passes each call unchanged to the one system file system and keeps no state of its own. A test
 * derives from it, overrides the step that should fail, and may call the base method for the real
 * work. Calls the real file system makes internally do not come back through the override, so
 * overriding one method does not change how the others behave.
 */
#pragma once

#include <string>

#include "platform/file_system.h"

namespace melvorin::test {

// The real file system, for tests that override one step to make it fail on purpose.
class DelegatingFileSystem : public FileSystem {
 public:
  bool exists(const std::string& path) override { return real().exists(path); }
  bool isFolder(const std::string& path) override { return real().isFolder(path); }
  bool isFile(const std::string& path) override { return real().isFile(path); }
  bool sameFile(const std::string& first, const std::string& second) override { return real().sameFile(first, second); }
  FileBytes readFile(const std::string& path, std::size_t limit) override { return real().readFile(path, limit); }
  FileBytes readRegularFile(const std::string& path) override { return real().readRegularFile(path); }
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    return real().readFileHead(folderFd, name, buffer);
  }
  FileStatus fileStatus(int folderFd, const char* name) override { return real().fileStatus(folderFd, name); }
  // An override can pass a different producer on to this method, for example one that throws, to
  // fail in the middle of a real replacement.
  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    real().replaceFile(path, produce);
  }
  ReadOnlyFile openRegular(const std::string& path, LinkHandling links) override {
    return real().openRegular(path, links);
  }
  void replaceFileJoining(const std::string& path, mode_t permissions, std::string_view prefix,
                          const ReadOnlyFile& rest, std::uint64_t restFrom) override {
    real().replaceFileJoining(path, permissions, prefix, rest, restFrom);
  }
  void renameNoReplace(const std::string& from, const std::string& to) override { real().renameNoReplace(from, to); }
  void copyNoReplace(const std::string& from, const std::string& to) override { real().copyNoReplace(from, to); }
  void createFolder(const std::string& path, mode_t permissions) override { real().createFolder(path, permissions); }

 private:
  // Returns a reference to the shared object, so files written through any instance are real ones
  // on disk.
  static FileSystem& real() { return systemFileSystem(); }
};

}  // namespace melvorin::test
