#include "scan/walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/delegating_file_system.h"

namespace melvorin {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// The modification time as the date text, so that a test sees exactly which time reached the row.
class SecondsDateTimeTexts final : public DateTimeTexts {
 public:
  // The seconds come out as plain digits, free of time zone and date format: 1'000'000'000 gives
  // "1000000000".
  std::string date(std::time_t time) const override { return std::to_string(time); }
  std::string time(std::time_t) const override { return "time"; }
};

// Fails the head reads of files of chosen names with EIO; the others are read.
class FailingHeads final : public test::DelegatingFileSystem {
 public:
  explicit FailingHeads(std::vector<std::string> names) : names_(std::move(names)) {}
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    // The names are compared without their folder, so a listed name fails wherever it occurs in
    // the tree.
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
      return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
    }
    FileHead head;
    head.error = EIO;
    return head;
  }

 private:
  std::vector<std::string> names_;
};

// Removes a tree of any depth, relative to each folder's descriptor (full paths may outgrow PATH_MAX).
void removeTreeAt(int parentFd, const char* name) {
  // A link fails to open because of O_NOFOLLOW and a plain file because of O_DIRECTORY; both are
  // then unlinked by name. Following links would empty folders outside the tree and run in circles
  // on link loops.
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::unlinkat(parentFd, name, 0);
    return;
  }
  // The stream takes over the descriptor, so closing the stream closes both.
  DIR* dir = ::fdopendir(fd);
  // The names are copied out before anything is removed: an entry is valid only until the next
  // read, and what a listing shows after removals during it is not specified.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    // Descending into ".." would delete the folders beside the tree, and "." would recurse without
    // end.
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  for (const std::string& child : names) {
    // Each level keeps its folder open until its children are gone, so that a child is reached by
    // its short name. The folder itself can be removed only after that, once it is empty.
    removeTreeAt(::dirfd(dir), child.c_str());
  }
  ::closedir(dir);
  ::unlinkat(parentFd, name, AT_REMOVEDIR);
}

class WalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // writable string and is the root's path afterwards.
    std::string pattern = ::testing::TempDir() + "melvorin-walker-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    root_ = pattern;
  }
  void TearDown() override { removeTreeAt(AT_FDCWD, root_.c_str()); }

  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  // Makes one level only, so parents have to be made first. A failed assertion in these helpers
  // ends the helper, not the test that called it.
  void folder(const std::string& relative) const { ASSERT_EQ(::mkdir(path(relative).c_str(), 0755), 0) << relative; }

  void file(const std::string& relative, const std::string& bytes = "MThd") const {
    // O_EXCL turns a name used twice by mistake into a failure, where the second call would
    // otherwise write over the first file.
    const int fd = ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << relative << ": " << std::strerror(errno);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  // The target is stored as given and need not exist. A relative one is resolved from the folder
  // that holds the link, not from the root.
  void link(const std::string& target, const std::string& relative) const {
    ASSERT_EQ(::symlink(target.c_str(), path(relative).c_str()), 0) << relative;
  }

  WalkResult walkRoot(const WalkLimits& limits = {}, const WalkProgress& progress = {}) const {
    return walk(root_, limits, texts_, progress, systemFileSystem());
  }

  // Copies the texts out of the rows, so it can be called directly on the result of a walk that is
  // not kept.
  static std::vector<std::string> column(const WalkResult& result, int column) {
    std::vector<std::string> texts;
    for (const SongRow& row : result.rows) {
      texts.emplace_back(row.cells[column]);
    }
    return texts;
  }

  std::string root_;
  SecondsDateTimeTexts texts_;
};

// The folders are made out of order to show the sorting: alpha, Beta, Zeta by folded name.
// alpha/deep waits until all three are done, so d.kar comes last, after z.kar.
TEST_F(WalkerTest, ChosenFolderFirstThenSubfoldersBreadthFirstInNameOrder) {
  folder("Zeta");
  folder("alpha");
  folder("alpha/deep");
  folder("Beta");
  file("b.kar");
  file("B.kar");
  file("a.kar");
  file("Zeta/z.kar");
  file("alpha/x.kar");
  file("alpha/deep/d.kar");
  file("Beta/y.kar");

  // The two trailing slashes are there on purpose: the folder texts below end in a single one.
  const WalkResult result = walk(root_ + "//", {}, texts_, {}, systemFileSystem());

  EXPECT_THAT(column(result, kFileNameColumn),
              ElementsAre("a.kar", "B.kar", "b.kar", "x.kar", "y.kar", "z.kar", "d.kar"));
  EXPECT_THAT(column(result, kFolderColumn), ElementsAre(root_ + "/", root_ + "/", root_ + "/", root_ + "/alpha/",
                                                         root_ + "/Beta/", root_ + "/Zeta/", root_ + "/alpha/deep/"));
  EXPECT_EQ(result.rows.back().nativePath, root_ + "/alpha/deep/d.kar");
  EXPECT_EQ(result.stop, std::nullopt);
}

TEST_F(WalkerTest, RowTakesSizeAndTimeFromTheOpenedFile) {
  file("song.kar", "12345");
  // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
  // time, the one the row must show.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("song.kar").c_str(), times, 0), 0);

  const WalkResult result = walkRoot();

  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].cells[kSizeColumn], "5");
  EXPECT_EQ(result.rows[0].cells[kDateColumn], "1000000000");
  EXPECT_EQ(result.rows[0].cells[kTimeColumn], "time");
}

TEST_F(WalkerTest, RowTextsComeFromTheFirst8192BytesOnly) {
  // A MIDI track name event: a zero delta time, FF 03, the length 5 and the text. The size is
  // passed explicitly because the bytes begin with a zero, where a plain C string would end.
  const std::string trackName("\0\xff\x03\x05Title\0\xff\x01\x06Author\0", 18);
  file("early.kar", "MThd" + trackName);
  // The event begins at byte 8184. Its first four bytes take it to 8188, which leaves four of the
  // five letters before byte 8192: "Titl". A name cut short this way is kept as far as it goes.
  file("late.kar", std::string(8192 - 8, 'x') + trackName);  // the name is cut at the end of the head

  const WalkResult result = walkRoot();

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("early.kar", "late.kar"));
  EXPECT_THAT(column(result, kTitleColumn), ElementsAre("Title", "Titl"));
}

// The letters may stand anywhere in the name, not just in the extension: "Oskar.doc" counts. Mixed
// case does not, so "Song.Kar" and "kArAoke" are left out.
TEST_F(WalkerTest, KaraokeNameHoldsLowerOrUpperCaseKar) {
  struct Case {
    const char* name;
    bool karaoke;
  };
  const Case cases[] = {{"Song.kar", true},   {"Song.Kar", false},   {"Oskar.doc", true},
                        {"notes.txt", false}, {"KARAOKE.MID", true}, {"kArAoke", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isKaraokeName(c.name), c.karaoke) << c.name;
  }

  // The same names go through a real walk, so that the rule is shown to decide the rows and not
  // only the answer of the function.
  for (const Case& c : cases) {
    file(c.name);
  }
  folder("folder.kar");  // a folder is never a karaoke file, whatever its name
  EXPECT_THAT(column(walkRoot(), kFileNameColumn), ElementsAre("KARAOKE.MID", "Oskar.doc", "Song.kar"));
}

// With the limit 1, one dot-dot file is still within it and the walk reaches "sub"; two make 2 > 1
// and end it after the first listing. In the third case m.kar sorts after both and sets the count
// back, so "sub" is reached again.
TEST_F(WalkerTest, DotDotFilesAreNotCataloguedAndStopTheWalkBeyondTheLimit) {
  struct Case {
    std::vector<std::string> rootFiles;
    std::vector<std::string> expectedRows;
  };
  // The limit is 1; the count is tested after each listing, and a catalogued file resets it.
  const Case cases[] = {
      {{"..a.kar"}, {"later.kar"}},
      {{"..a.kar", "..b.kar"}, {}},
      {{"..a.kar", "..b.kar", "m.kar"}, {"m.kar", "later.kar"}},
      {{"..a.kar", "..b.txt"}, {}},  // files of any name count
  };
  WalkLimits limits;
  limits.dotDotLimit = 1;
  int caseNumber = 0;
  for (const Case& c : cases) {
    // Each case gets a folder of its own, so files of earlier cases are not counted with it.
    const std::string chosen = "case" + std::to_string(++caseNumber);
    folder(chosen);
    for (const std::string& name : c.rootFiles) {
      file(chosen + "/" + name);
    }
    folder(chosen + "/sub");
    file(chosen + "/sub/later.kar");
    const WalkResult result = walk(path(chosen), limits, texts_, {}, systemFileSystem());
    EXPECT_THAT(column(result, kFileNameColumn), ElementsAreArray(c.expectedRows)) << chosen;
  }
}

// The two files have ordinary names; it is the folder above them that makes them count. "..hidden"
// is listed before "z", so with the limit 1 the count of 2 ends the walk before late.kar. With the
// default limit the walk goes on, but the two files still get no row.
TEST_F(WalkerTest, FilesBelowADotDotFolderCountAsDotDotFiles) {
  folder("..hidden");
  file("..hidden/one.kar");
  file("..hidden/two.kar");
  folder("z");
  file("z/late.kar");
  WalkLimits limits;
  limits.dotDotLimit = 1;

  EXPECT_THAT(walkRoot(limits).rows, IsEmpty());
  EXPECT_THAT(column(walkRoot(), kFileNameColumn), ElementsAre("late.kar"));
}

// The stop comes in name order: a.kar keeps its row, while c.kar and the subfolder, though
// readable, give none. The stop carries the full path and the error number.
TEST_F(WalkerTest, UnreadableKaraokeFileStopsTheWalkKeepingEarlierRows) {
  file("a.kar");
  file("b.kar");
  file("c.kar");
  folder("sub");
  file("sub/d.kar");
  FailingHeads files({"b.kar"});

  const WalkResult result = walk(root_, {}, texts_, {}, files);

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("a.kar"));
  ASSERT_TRUE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
  EXPECT_EQ(result.stop->failedPath, path("b.kar"));
  EXPECT_EQ(result.stop->error, EIO);
}

// What an entry leads to decides, not the entry itself: the link to a.kar gives a row, while links
// to nothing, to themselves, to a device or to a pipe do not.
TEST_F(WalkerTest, EntriesThatAreNotFilesArePassedOver) {
  file("a.kar");
  link(path("a.kar"), "link.kar");
  link(path("missing"), "dangling.kar");
  link("loop.kar", "loop.kar");
  link("/dev/null", "device.kar");
  // Opening a pipe that has no writer blocks by default, so a walk that read it like a file could
  // hang here.
  ASSERT_EQ(::mkfifo(path("pipe.kar").c_str(), 0644), 0);
  link(path("pipe.kar"), "pipe link.kar");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = path("socket.kar");
  // A socket address has room for only a short path, so a long temporary folder fails here instead
  // of overflowing the copy.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is what creates the socket's entry in the folder; it stays there after the descriptor
  // is closed.
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(listener);
  // Enough of them to make one progress step if they counted as files.
  for (int i = 0; i < kFilesPerProgressStep; ++i) {
    link(path("missing"), "..dangling " + std::to_string(i));
  }
  // Nor as dot-dot files, which would stop the walk before the subfolder.
  folder("sub");
  file("sub/later.kar");
  WalkLimits limits;
  limits.dotDotLimit = 0;
  int progressSteps = 0;

  const WalkResult result = walkRoot(limits, [&progressSteps] { ++progressSteps; });

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("a.kar", "link.kar", "later.kar"));
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
  EXPECT_EQ(progressSteps, 0);
}

TEST_F(WalkerTest, TheRealDotDotLimitsStopTheWalkOneFileBeyondThem) {
  // The values are pinned as literals, so changing a limit has to be a deliberate change here too.
  // The option for many files switches only between the two dot-dot limits tested below.
  EXPECT_EQ(WalkLimits::kMaxListings, 17119);
  EXPECT_EQ(WalkLimits::kDotDotLimit, 4021);
  EXPECT_EQ(WalkLimits::kManyFilesDotDotLimit, 55010);
  EXPECT_EQ(WalkLimits::forManyFilesOption(false).dotDotLimit, WalkLimits::kDotDotLimit);
  EXPECT_EQ(WalkLimits::forManyFilesOption(true).dotDotLimit, WalkLimits::kManyFilesDotDotLimit);

  // The listing limit is tried with small limits above; so many folders take seconds to make and remove.
  folder("dots");
  folder("dots/sub");
  file("dots/sub/later.kar");
  const int dotsFd = ::open(path("dots").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Creates empty files for the half-open range from..to, so a second call can go on where the
  // first ended.
  const auto addDotDotFiles = [dotsFd](int from, int to) {
    for (int i = from; i < to; ++i) {
      ::close(::openat(dotsFd, ("..f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
  };
  const auto laterRows = [this](bool manyFiles) {
    return column(walk(path("dots"), WalkLimits::forManyFilesOption(manyFiles), texts_, {}, systemFileSystem()),
                  kFileNameColumn);
  };
  addDotDotFiles(0, WalkLimits::kDotDotLimit);
  EXPECT_THAT(laterRows(false), ElementsAre("later.kar"));
  // 4021 files were still within the limit; this one file more makes 4022 and ends the walk before
  // "sub". The same tree passes under the larger limit of 55010.
  addDotDotFiles(WalkLimits::kDotDotLimit, WalkLimits::kDotDotLimit + 1);
  EXPECT_THAT(laterRows(false), IsEmpty());
  EXPECT_THAT(laterRows(true), ElementsAre("later.kar"));
  ::close(dotsFd);
}

// Does something to the tree at the read of one file, as another program might while the walk runs.
class ChangingTree final : public test::DelegatingFileSystem {
 public:
  ChangingTree(std::string name, std::function<void(int folderFd)> change)
      : name_(std::move(name)), change_(std::move(change)) {}
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    // The change runs before the real read, so that read already meets the changed tree. The
    // function gets the descriptor of the file's folder and can act on a sibling by its bare name.
    if (name_ == name) change_(folderFd);
    return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
  }

 private:
  std::string name_;
  std::function<void(int)> change_;
};

// The name was listed but the file is gone when it is opened, which counts as a failed read and
// ends the walk. A folder that vanishes is treated more mildly, as the next test shows.
TEST_F(WalkerTest, AFileThatVanishesAfterTheListingStopsTheWalkWithItsError) {
  file("a.kar");
  file("b.kar");
  file("c.kar");
  ChangingTree files("b.kar", [](int folderFd) { ::unlinkat(folderFd, "b.kar", 0); });

  // The last argument asks for a single reader, so the files are read one after another and the
  // change falls at a known point.
  const WalkResult result = walk(root_, {}, texts_, {}, files, 1);

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("a.kar"));
  ASSERT_TRUE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
  EXPECT_EQ(result.stop->failedPath, path("b.kar"));
  EXPECT_EQ(result.stop->error, ENOENT);
}

// "gone" has been seen in the root's listing but not yet opened when it disappears. It contributes
// no rows, nor does the folder below it, and the walk continues with "kept".
TEST_F(WalkerTest, AFolderRemovedBeforeItsListingIsListedAsEmpty) {
  file("a.kar");
  folder("gone");
  file("gone/b.kar");
  folder("gone/deeper");
  file("gone/deeper/c.kar");
  folder("kept");
  file("kept/d.kar");
  // One reader reads each file as it is listed, so the subfolders are still to be listed.
  ChangingTree files("a.kar", [this](int) { removeTreeAt(AT_FDCWD, path("gone").c_str()); });

  const WalkResult result = walk(root_, {}, texts_, {}, files, 1);

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("a.kar", "d.kar"));
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
}

TEST_F(WalkerTest, UnopenableFolderIsListedAsEmpty) {
  // Root may open a folder whatever its mode, so the premise of the test would not hold.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  folder("locked");
  file("locked/x.kar");
  folder("open");
  file("open/y.kar");
  ASSERT_EQ(::chmod(path("locked").c_str(), 0), 0);

  // The mode is put back right after the walk and before the checks: otherwise the removal in
  // TearDown could not open the folder to empty it.
  const WalkResult result = walkRoot();
  ::chmod(path("locked").c_str(), 0755);

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("y.kar"));
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
}

// The chosen folder counts as a listing. With the limit 2, the root, s1 and s2 make 3 > 2, and the
// walk stops with the rows of s2 kept. With 4, the four listings are just within the limit. Even
// the limit 0 gives the root's rows.
TEST_F(WalkerTest, MoreListingsThanTheLimitStopAfterTheListingThatPassesIt) {
  file("root.kar");
  for (const char* name : {"s1", "s2", "s3"}) {
    folder(name);
    file(std::string(name) + "/" + name + ".kar");
  }
  struct Case {
    int maxListings;
    std::vector<std::string> expectedRows;
    bool tooMany;
  };
  const Case cases[] = {
      {0, {"root.kar"}, true},
      {2, {"root.kar", "s1.kar", "s2.kar"}, true},
      {4, {"root.kar", "s1.kar", "s2.kar", "s3.kar"}, false},
  };
  for (const Case& c : cases) {
    WalkLimits limits;
    limits.maxListings = c.maxListings;
    const WalkResult result = walkRoot(limits);
    EXPECT_THAT(column(result, kFileNameColumn), ElementsAreArray(c.expectedRows)) << c.maxListings;
    EXPECT_EQ(stoppedBy(result.stop, WalkStop::Reason::TooManyFolders), c.tooMany) << c.maxListings;
  }
}

TEST_F(WalkerTest, LinksToFoldersAreFollowedAndLinkLoopsEnd) {
  std::string outside = ::testing::TempDir() + "melvorin-walker-outside-XXXXXX";
  ASSERT_NE(::mkdtemp(outside.data()), nullptr);
  // If the file cannot be created, open gives -1 and closing that fails too, so one check covers
  // both calls.
  ASSERT_EQ(::close(::open((outside + "/far.kar").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)), 0);
  file("x.kar");
  folder("a");
  file("a/y.kar");
  link("..", "a/up");
  link(".", "a/self");
  link(outside, "out");

  WalkLimits limits;
  // Only a handful of folders exist. Should the links be followed round and round, this limit ends
  // the walk early and the last check reports it.
  limits.maxListings = 100;
  const WalkResult result = walkRoot(limits);
  // The fixture removes only the link to this folder, not what it points to, so it has to be
  // removed here.
  removeTreeAt(AT_FDCWD, outside.c_str());

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("x.kar", "y.kar", "far.kar"));
  EXPECT_EQ(result.rows.back().nativePath, path("out/far.kar"));
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::TooManyFolders));
}

// Each level adds 201 bytes, so the path grows to about 201,000. No call taking the whole path
// could open such a folder, so the tree is built step by step from the open parent, closing each
// parent on the way.
TEST_F(WalkerTest, DeepTreeBeyondPathMaxIsWalkedToTheBottom) {
  constexpr int kDepth = 1000;
  const std::string name(200, 'd');
  int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string expectedFolder = root_;
  for (int level = 1; level <= kDepth; ++level) {
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0) << level;
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    expectedFolder += "/" + name;
  }
  ::close(::openat(fd, "bottom.kar", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  ::close(fd);
  // Guards the premise: on a system with a larger PATH_MAX the test would otherwise pass without
  // showing anything.
  ASSERT_GT(expectedFolder.size(), static_cast<std::size_t>(PATH_MAX));

  const WalkResult result = walkRoot();

  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].cells[kFolderColumn], expectedFolder + "/");
  // The row carries the full path although it is too long to be opened in one call.
  EXPECT_EQ(result.rows[0].nativePath, expectedFolder + "/bottom.kar");
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
}

// Folders are opened through their open parent while the descriptors allow it, by their path beyond
// that: with few descriptors the walk gives the same rows.
TEST_F(WalkerTest, FewDescriptorsGiveTheSameRows) {
  for (int top = 0; top < 100; ++top) {
    const std::string name = "f" + std::to_string(top);
    folder(name);
    folder(name + "/sub");
    file(name + "/sub/s.kar");
    file(name + "/t.kar");
  }
  const auto paths = [](const WalkResult& result) {
    std::vector<std::string> all;
    for (const SongRow& row : result.rows) all.push_back(row.nativePath);
    return all;
  };
  // The walk under the normal limit serves as the reference. Two files in each of 100 folders make
  // the 200 rows, and the later comparison includes their order.
  const std::vector<std::string> plenty = paths(walkRoot());
  ASSERT_EQ(plenty.size(), 200u);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  // Only the soft limit is lowered. The hard one stays, which is what allows the old value to be
  // restored after the walk, before the checks and the removal of the tree need descriptors.
  few.rlim_cur = 256;  // room for 64 open parents, fewer than the 100 folders with subfolders
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
  const WalkResult result = walkRoot();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(paths(result), plenty);
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
}

TEST_F(WalkerTest, HugeSparseFileDoesNotHoldTheWalk) {
  const int fd = ::open(path("big.kar").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  // Extends the file without writing data, so it takes hardly any disk space. Ten thousand million
  // bytes are also more than 32 bits hold, so the size text shows whether the number was cut.
  ASSERT_EQ(::ftruncate(fd, 10'000'000'000), 0);
  ::close(fd);

  const WalkResult result = walkRoot();

  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre("big.kar"));
  EXPECT_THAT(column(result, kSizeColumn), ElementsAre("10000000000"));
  EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
}

// 42 files stay below the first step, 43 complete it, and 100 give two steps with 14 files left
// over. There are six folders besides; if they counted, the first case would reach 48 and report a
// step.
TEST_F(WalkerTest, ProgressIsReportedOnceEvery43FilesNotCountingFolders) {
  struct Case {
    int files;
    int calls;
  };
  folder("sub");
  for (int i = 0; i < 5; ++i) {
    folder("empty" + std::to_string(i));
  }
  int created = 0;
  for (const Case c : {Case{42, 0}, Case{43, 1}, Case{100, 2}}) {
    // The counter runs on from case to case, so the tree grows to 42, 43 and then 100 files. They
    // alternate between the root and "sub", and every third is a .txt: the count runs across
    // folders and includes files that get no row.
    for (; created < c.files; ++created) {
      file(std::string(created % 2 == 0 ? "" : "sub/") + "f" + std::to_string(created) +
           (created % 3 ? ".kar" : ".txt"));
    }
    int calls = 0;
    walkRoot({}, [&calls] { ++calls; });
    EXPECT_EQ(calls, c.calls) << c.files;
  }
}

// A row holds two forms of a name: the cells in Windows-1251 for showing, and the native path with
// the bytes as they are on disk. Only the second can be used to open the file, since the Chinese
// character becomes "?" in the cell.
TEST_F(WalkerTest, NamesOutsideUtf8OrWindows1251StillReachTheirFiles) {
  const std::string windowsName = "\xcf\xe5\xf1\xed\xff.kar";                     // Windows-1251 bytes, not UTF-8
  const std::string chineseName = "\xe6\xad\x8c.kar";                             // UTF-8, no Windows-1251 character
  const std::string cyrillicFolder = "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd0\xb8";  // UTF-8 folder name
  const std::string controlName = "line\nbreak\x01kar";
  folder(cyrillicFolder);
  file(cyrillicFolder + "/" + chineseName, "chinese");
  file(cyrillicFolder + "/" + windowsName, "windows");
  file(cyrillicFolder + "/" + controlName, "control");

  const WalkResult result = walkRoot();

  ASSERT_EQ(result.rows.size(), 3u);
  // The order follows the bytes on disk, 0x6C, 0xCF, 0xE6. Sorted by the cell texts, "?.kar" would
  // come first. The Windows-1251 name is not valid UTF-8 and is taken over byte for byte.
  EXPECT_THAT(column(result, kFileNameColumn), ElementsAre(controlName, windowsName, "?.kar"));
  EXPECT_THAT(result.rows[0].cells[kFolderColumn], EndsWith("/\xcf\xe5\xf1\xed\xe8/"));
  // The three contents are all 7 bytes long, so the size alone cannot tell the files apart;
  // opening the native path and reading the text back does.
  for (const auto& [row, content] : {std::pair{0, "control"}, std::pair{1, "windows"}, std::pair{2, "chinese"}}) {
    const SongRow& songRow = result.rows[static_cast<std::size_t>(row)];
    EXPECT_EQ(songRow.cells[kSizeColumn], std::to_string(std::strlen(content)));
    char bytes[16] = {};
    const int fd = ::open(songRow.nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << songRow.nativePath;
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(::read(fd, bytes, sizeof bytes))), content);
    ::close(fd);
  }
}

// Bytes 1 to 255 without the two left out give 253 names, among them control characters, bytes
// that are invalid as UTF-8 and both cases of the letters.
TEST_F(WalkerTest, ANameWithAnyByteGivesARowThatReachesItsFile) {
  std::vector<std::string> names;
  for (int byte = 1; byte < 256; ++byte) {
    // "/" cannot be in a name; "..kar" is a dot-dot file, which has no row.
    if (byte == '/' || byte == '.') continue;
    names.push_back(std::string(1, static_cast<char>(byte)) + ".kar");
    // Each file holds its own name as content, so the size in the row shows that the file was
    // opened and read.
    file(names.back(), names.back());
  }

  const WalkResult result = walkRoot();

  ASSERT_EQ(result.rows.size(), names.size());
  for (const SongRow& row : result.rows) {
    const std::string name = row.nativePath.substr(root_.size() + 1);
    // The mask prints the byte as 0 to 255 where char is signed; a failure then names the byte
    // that caused it.
    EXPECT_EQ(row.cells[kSizeColumn], std::to_string(name.size())) << static_cast<int>(name[0] & 0xFF);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << static_cast<int>(name[0] & 0xFF);
  }
}

TEST_F(WalkerTest, AFolderOfMoreEntriesThanOneListingCallTakesIsListedWhole) {
  // 6000 records of 64 bytes make 384,000, against 262,144 in one call, so a second call is
  // needed. A listing that ended after the first would lose about a third of the files.
  constexpr int kFiles = 6000;  // names of 64-byte records: more than the 256 KiB of one call
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < kFiles; ++i) {
    // Starting at 10000 keeps the numbers at five digits, so the name order is the number order
    // and the first and last rows are known.
    const std::string name = "a karaoke song with a name of some length " + std::to_string(10000 + i) + ".kar";
    ::close(::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  }
  ::close(fd);

  const WalkResult result = walkRoot();

  ASSERT_EQ(result.rows.size(), static_cast<std::size_t>(kFiles));
  EXPECT_EQ(result.rows.front().cells[kFileNameColumn], "a karaoke song with a name of some length 10000.kar");
  EXPECT_EQ(result.rows.back().cells[kFileNameColumn], "a karaoke song with a name of some length 15999.kar");
}

// A path that is absent and one that names a file behave alike: no rows and no read failure.
// "plain.kar" gets no row even though its name is that of a karaoke file, because the walk starts
// only from a folder.
TEST_F(WalkerTest, MissingChosenFolderGivesNoRows) {
  file("plain.kar");
  for (const std::string& chosen : {path("absent"), path("plain.kar"), std::string()}) {
    const WalkResult result = walk(chosen, {}, texts_, {}, systemFileSystem());
    EXPECT_THAT(result.rows, IsEmpty()) << chosen;
    EXPECT_FALSE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed)) << chosen;
  }
}

}  // namespace
}  // namespace melvorin
