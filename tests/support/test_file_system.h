#pragma once

#include <cerrno>
#include <set>
#include <string>

#include "support/delegating_file_system.h"

namespace melvorin::test {

// The real file system with steps that a test can make fail: the rename, copy target, replace or folder
// creation of a chosen path fails with EIO.
class TestFileSystem final : public DelegatingFileSystem {
 public:
  std::set<std::string> failing;
  int replaced = 0;  // finished replaceFile calls

  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    failIfChosen(path);
    DelegatingFileSystem::replaceFile(path, produce);
    ++replaced;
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
