#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "scan/walker.h"
#include "support/delegating_file_system.h"
#include "support/generated_tree.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

using ::testing::ElementsAre;

struct WalkRecord {
  WalkResult result;
  int progressSteps = 0;
};

WalkRecord walkWith(const std::string& root, const WalkLimits& limits, int readers,
                    FileSystem& files = systemFileSystem()) {
  const NumericDateTimeTexts texts;
  WalkRecord record;
  record.result = walk(
      root, limits, texts, [&record] { ++record.progressSteps; }, files, readers);
  return record;
}

// What stops the walk of a case, so that each case shows the rule it is there for.
enum class Stop { None, ReadFailure, DotDotFiles, TooManyFolders };

struct ParallelCase {
  const char* name;
  test::TreeRecipe recipe;
  Stop stop;
  int maxListings = WalkLimits::kMaxListings;
  int dotDotLimit = WalkLimits::kDotDotLimit;
};

void PrintTo(const ParallelCase& c, std::ostream* out) { *out << c.name; }

class ParallelWalkTest : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelWalkTest, GivesWhatTheSequentialWalkGives) {
  const ParallelCase& c = GetParam();
  const test::TempFolder folder;
  test::makeGeneratedTree(folder.path().string(), c.recipe);
  WalkLimits limits;
  limits.maxListings = c.maxListings;
  limits.dotDotLimit = c.dotDotLimit;
  const WalkRecord sequential = walkWith(folder.path().string(), limits, 1);
  ASSERT_FALSE(sequential.result.rows.empty());
  ASSERT_EQ(stoppedBy(sequential.result.stop, WalkStop::Reason::ReadFailed), c.stop == Stop::ReadFailure);
  ASSERT_EQ(stoppedBy(sequential.result.stop, WalkStop::Reason::TooManyFolders), c.stop == Stop::TooManyFolders);
  if (c.stop == Stop::DotDotFiles) {
    ASSERT_LT(sequential.result.rows.size(), walkWith(folder.path().string(), {}, 1).result.rows.size());
  }

  for (const int readers : {2, 4, 8, 32}) {
    SCOPED_TRACE(std::to_string(readers) + " readers");
    const WalkRecord parallel = walkWith(folder.path().string(), limits, readers);
    ASSERT_EQ(parallel.result.rows.size(), sequential.result.rows.size());
    for (std::size_t row = 0; row < sequential.result.rows.size(); ++row) {
      EXPECT_EQ(parallel.result.rows[row].cells, sequential.result.rows[row].cells) << row;
      EXPECT_EQ(parallel.result.rows[row].nativePath, sequential.result.rows[row].nativePath) << row;
    }
    EXPECT_EQ(parallel.result.stop, sequential.result.stop);
    EXPECT_EQ(parallel.progressSteps, sequential.progressSteps);
  }
}

// Big enough that the listing runs a full read window ahead of the results.
const test::TreeRecipe kBigRecipe{7, 120, 40, {}};

INSTANTIATE_TEST_SUITE_P(
    Trees, ParallelWalkTest,
    ::testing::Values(ParallelCase{"NestedFolders", {1, 40, 12, {}}, Stop::None},
                      ParallelCase{"UnreadableEarly", {2, 40, 12, {1}}, Stop::ReadFailure},
                      ParallelCase{"UnreadableLate", {3, 40, 12, {150}}, Stop::ReadFailure},
                      ParallelCase{"TwoUnreadableInARow", {4, 40, 12, {60, 61}}, Stop::ReadFailure},
                      ParallelCase{"DotDotLimit", {5, 40, 12, {}}, Stop::DotDotFiles, WalkLimits::kMaxListings, 2},
                      ParallelCase{"ListingLimit", {6, 40, 12, {}}, Stop::TooManyFolders, 12},
                      ParallelCase{"UnreadableFileBeforeTheListingLimit", {6, 40, 12, {5}}, Stop::ReadFailure, 12},
                      ParallelCase{"ManyFiles", kBigRecipe, Stop::None},
                      ParallelCase{"ManyFilesUnreadableLate", {7, 120, 40, {1500}}, Stop::ReadFailure}),
    [](const ::testing::TestParamInfo<ParallelCase>& testInfo) { return std::string(testInfo.param.name); });

// Fails the read of one file with EIO after the others had time to be read, and counts those.
class SlowFailure final : public test::DelegatingFileSystem {
 public:
  explicit SlowFailure(std::string name) : name_(std::move(name)) {}
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    if (name != name_) {
      ++readsDone;
      return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    readsDoneBeforeTheFailure = readsDone;
    FileHead head;
    head.error = EIO;
    return head;
  }

  std::atomic<int> readsDone = 0;
  int readsDoneBeforeTheFailure = 0;

 private:
  std::string name_;
};

TEST(ParallelWalk, AFailingReadEarlyStopsTheWalkThereThoughLaterReadsEndedFirst) {
  const test::TempFolder folder;
  for (int i = 0; i < 100; ++i) {
    test::writeBytes(folder.file("sub" + std::to_string(i % 5) + "/song " + std::to_string(i) + ".kar"),
                     test::karaokeHead(i));
  }
  test::writeBytes(folder.file("a.kar"), test::karaokeHead(1000));
  test::writeBytes(folder.file("b.kar"), test::karaokeHead(1001));
  SlowFailure files("b.kar");

  const WalkRecord record = walkWith(folder.path().string(), {}, 8, files);

  EXPECT_GT(files.readsDoneBeforeTheFailure, 1);
  ASSERT_EQ(record.result.rows.size(), 1u);
  EXPECT_EQ(record.result.rows[0].cells[kFileNameColumn], "a.kar");
  ASSERT_TRUE(stoppedBy(record.result.stop, WalkStop::Reason::ReadFailed));
  EXPECT_EQ(record.result.stop->failedPath, folder.file("b.kar"));
  EXPECT_EQ(record.result.stop->error, EIO);
}

// Throws from the read of one file, as a broken step of the file system would.
class ThrowingHeads final : public test::DelegatingFileSystem {
 public:
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    if (std::string_view(name) == "b.kar") throw Failure::system(ENOMEM, name);
    return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
  }
};

TEST(ParallelWalk, WhatAReaderThrowsIsThrownByTheWalk) {
  const test::TempFolder folder;
  for (const char* name : {"a.kar", "b.kar", "c.kar"}) test::writeBytes(folder.file(name), test::karaokeHead(1));
  ThrowingHeads files;
  for (const int readers : {1, 8}) {
    EXPECT_THROW(walkWith(folder.path().string(), {}, readers, files), Failure) << readers;
  }
}

}  // namespace
}  // namespace melvorin
