#pragma once

#include <cerrno>
#include <set>
#include <string>

#include "support/delegating_file_system.h"

namespace melvorin::test {

// The real disk, with the writes to chosen paths failing as a full or broken disk would.
class FailingFileSystem final : public DelegatingFileSystem {
 public:
  // Paths whose rename target, copy target, replace or folder creation fails with EIO.
  std::set<std::string> failing;

  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    failIfChosen(path);
    DelegatingFileSystem::replaceFile(path, produce);
  }
  void replaceFileJoining(const std::string& path, mode_t permissions, std::string_view prefix,
                          const ReadOnlyFile& rest, std::uint64_t restFrom) override {
    failIfChosen(path);
    DelegatingFileSystem::replaceFileJoining(path, permissions, prefix, rest, restFrom);
  }
  void renameNoReplace(const std::string& from, const std::string& to) override {
    failIfChosen(to);
    DelegatingFileSystem::renameNoReplace(from, to);
  }
  void copyNoReplace(const std::string& from, const std::string& to) override {
    failIfChosen(to);
    DelegatingFileSystem::copyNoReplace(from, to);
  }
  void createFolder(const std::string& path, mode_t permissions) override {
    failIfChosen(path);
    DelegatingFileSystem::createFolder(path, permissions);
  }

 private:
  void failIfChosen(const std::string& path) {
    if (failing.count(path) != 0) throw Failure::system(EIO, path);
  }
};

}  // namespace melvorin::test
