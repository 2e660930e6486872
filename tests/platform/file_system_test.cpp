/*
 * Runs the system's file operations on real files, folders, links, FIFOs, sockets and a terminal,
 * and checks both the errno of a refusal and what is left on disk afterwards. Most tests are
 * tables of cases: errorOf turns a thrown Failure into a number to compare, and the list of names
 * in the temporary folder shows whether a save left anything behind. The umask and the file size
 * limit belong to the whole process, so they are changed just around the calls under test and put
 * back before the results are read. Readers of FIFOs and sockets run on their own thread, because
 * the save and its reader have to be active together.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace melvorin {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

FileSystem& files() { return systemFileSystem(); }

// The errno of the Failure that `step` throws, or 0 when it throws none.
int errorOf(const std::function<void()>& step) {
  // An exception of another type passes through and fails the test, so it cannot be taken for one
  // of the expected errors.
  try {
    step();
  } catch (const Failure& failure) {
    return failure.error();
  }
  return 0;
}

// stat follows links, so for a link this gives the permissions of its target. The mask keeps the
// set-id and sticky bits beside the usual nine and drops the file type.
mode_t permissionsOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

timespec modifiedOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mtim;
}

// Makes writes beyond `bytes` fail with EFBIG, even for root, for as long as it lives.
class FileSizeLimit {
 public:
  // The default action of SIGXFSZ ends the process. Ignoring it makes the write itself fail
  // instead, and the initializer does so before the body lowers the limit.
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    // Only the soft limit goes down. The hard limit stays, because without privileges a lowered
    // one could not be raised again by the destructor.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  // A copy would put the saved limit back a second time, possibly while another limit is meant to
  // hold.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    // The limit is restored before the signal's handler, so that no write can meet the small limit
    // while the signal is deadly again.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

// Each test gets a fixture of its own and with it a fresh folder, so names can be reused between
// tests.
class FileSystemTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder.file(name); }
  // The target is stored as given: it need not exist, and a relative one is resolved from the
  // folder that holds the link. A failed assertion here leaves only this helper; the test goes on.
  void link(const std::string& target, const std::string& name) const {
    ASSERT_EQ(::symlink(target.c_str(), path(name).c_str()), 0) << name;
  }

  TempFolder folder;
};

TEST_F(FileSystemTest, ExistenceTestsFollowLinksExceptExists) {
  writeBytes(path("file"), "x");
  std::filesystem::create_directory(path("folder"));
  link(path("file"), "link to file");
  link(path("folder"), "link to folder");
  link(path("missing"), "dangling");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    bool exists, isFolder, isFile;
  };
  // The dangling link shows the difference: the link itself is there, so it exists, but following
  // it finds neither a folder nor a file. A FIFO exists too and is neither of the two.
  const Case cases[] = {
      {"file", true, false, true},           {"folder", true, true, false},    {"link to file", true, false, true},
      {"link to folder", true, true, false}, {"dangling", true, false, false}, {"fifo", true, false, false},
      {"missing", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files().exists(path(c.name)), c.exists) << c.name;
    EXPECT_EQ(files().isFolder(path(c.name)), c.isFolder) << c.name;
    EXPECT_EQ(files().isFile(path(c.name)), c.isFile) << c.name;
  }
}

TEST_F(FileSystemTest, ReadsWholeOrLimitedFilesAndReportsWhatFails) {
  const std::string big(300'000, 'b');  // beyond the first room of the buffer, so that it grows
  writeBytes(path("big"), big);
  writeBytes(path("empty"), "");
  // Big enough to be read in pieces at once; no two pieces alike, and the last one short.
  std::string huge(5'300'017, '\0');
  // Since 7 and 251 share no factor, the values repeat only after 251 bytes. A piece stored at a
  // wrong offset therefore shows, unless it is off by a multiple of 251.
  for (std::size_t i = 0; i < huge.size(); ++i) huge[i] = static_cast<char>(i * 7 % 251);
  writeBytes(path("huge"), huge);
  struct Case {
    const char* name;
    std::size_t limit;
    std::string expected;
  };
  // A limit below the file's size is no error: with 10, the first 10 of the 300,000 bytes come
  // back. The limit of 3,000,001 cuts the large file short in the same way.
  const Case cases[] = {
      {"big", std::numeric_limits<std::size_t>::max(), big},  {"big", 10, big.substr(0, 10)},
      {"empty", std::numeric_limits<std::size_t>::max(), ""}, {"huge", std::numeric_limits<std::size_t>::max(), huge},
      {"huge", 3'000'001, huge.substr(0, 3'000'001)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files().readFile(path(c.name), c.limit).view(), c.expected) << c.name << " " << c.limit;
  }

  // The path in the Failure is checked as well as the error, which is why errorOf is not used
  // here.
  for (const auto& [name, error] : {std::pair{"missing", ENOENT}, std::pair{".", EISDIR}}) {
    try {
      files().readFile(path(name));
      ADD_FAILURE() << name << " was read";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error(), error) << name;
      EXPECT_EQ(failure.path(), path(name));
    }
  }
}

TEST_F(FileSystemTest, ReplacedFilesAreWholeOrUntouchedAndLeaveNoTemporary) {
  // The returned function holds its own copy of the pieces, because the parameter is gone by the
  // time a case calls it.
  const auto writes = [](std::vector<std::string> pieces) {
    return [pieces](const PieceWriter& write) {
      for (const std::string& piece : pieces) write(piece);
    };
  };
  // The first piece is handed over before the throw, so the save is abandoned with new contents
  // already begun. The producer's own error has to come out of replaceFile unchanged.
  const auto failsAfterOnePiece = [](const PieceWriter& write) {
    write("half of it");
    throw Failure::system(ENOSPC, "disk");
  };
  std::filesystem::create_directory(path("folder"));
  struct Case {
    const char* title;
    const char* name;
    const char* oldContents;  // nullptr: no file before
    std::function<void(const PieceWriter&)> produce;
    std::size_t limit;
    int error;
    std::string contentsAfter;
  };
  // In the last case 5000 bytes meet a limit of 1000: the file can grow to 1000 bytes, then the
  // next write fails with EFBIG, and the old contents must still be there.
  const Case cases[] = {
      {"a new file", "new", nullptr, writes({"one ", "two"}), RLIM_INFINITY, 0, "one two"},
      {"an old file replaced", "old", "old contents", writes({"new"}), RLIM_INFINITY, 0, "new"},
      {"the producer fails", "kept", "old contents", failsAfterOnePiece, RLIM_INFINITY, ENOSPC, "old contents"},
      {"a write fails", "full", "old contents", writes({std::string(5000, 'x')}), 1000, EFBIG, "old contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    if (c.oldContents != nullptr) writeBytes(path(c.name), c.oldContents);
    {
      // The limit holds for every write of the process, the test's own included, so this scope
      // ends before the contents are checked and the next case is prepared.
      const FileSizeLimit limit(c.limit);
      EXPECT_EQ(errorOf([&] { files().replaceFile(path(c.name), c.produce); }), c.error);
    }
    EXPECT_EQ(readBytes(path(c.name)), c.contentsAfter);
  }
  // A folder is not replaced by a file, and a missing parent folder is not created on the way.
  EXPECT_EQ(errorOf([&] { files().replaceFile(path("folder"), writes({"x"})); }), EISDIR);
  EXPECT_EQ(errorOf([&] { files().replaceFile(path("absent/file"), writes({"x"})); }), ENOENT);
  // The failed saves count here too: neither the half-written contents nor a folder named "absent"
  // may appear.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"folder", "full", "kept", "new", "old"}));
}

TEST_F(FileSystemTest, AReplacedFileKeepsItsPermissionsAndANewOneTakesTheUmask) {
  writeBytes(path("private"), "old");
  ASSERT_EQ(::chmod(path("private").c_str(), 0640), 0);
  // The mask takes group write and all rights of others: 0666 without 027 is 0640, the mode
  // expected of the new file.
  const mode_t previousMask = ::umask(027);
  const auto write = [](const PieceWriter& writer) { writer("new"); };
  files().replaceFile(path("private"), write);
  files().replaceFile(path("fresh"), write);
  ::umask(previousMask);
  EXPECT_EQ(permissionsOf(path("private")), 0640u);
  EXPECT_EQ(permissionsOf(path("fresh")), 0640u);
}

// Waits at most a few seconds for `fd` to become readable.
bool readable(int fd) {
  // poll also returns 1 when the other end has hung up, so true means that a read will not block,
  // not that there are bytes to get. A timeout gives 0 and an error -1, both false.
  pollfd wanted{fd, POLLIN, 0};
  return ::poll(&wanted, 1, 5000) == 1;
}

// What a reader at the other end of a FIFO or socket got, read on a thread of its own; a writer that
// never comes ends the read after a few seconds instead of hanging the test.
class StreamReader {
 public:
  // `fd` is open without blocking; for a listening socket, `accept` takes the one connection first.
  StreamReader(int fd, bool accept)
      : thread_([this, fd, accept] {
          // The thread owns `fd` and closes it in either mode. When no connection comes in time,
          // `from` is -1 and the loop is skipped, leaving the received text empty.
          const int from = !accept ? fd : readable(fd) ? ::accept(fd, nullptr, nullptr) : -1;
          if (accept) ::close(fd);
          char buffer[4096];
          // Reading a FIFO before its writer has come returns 0, which looks like the end, so each
          // read waits for readable first. The loop stops at the real end, at an error or after
          // five seconds without data.
          for (ssize_t got; from >= 0 && readable(from) && (got = ::read(from, buffer, sizeof buffer)) > 0;) {
            received_.append(buffer, static_cast<std::size_t>(got));
          }
          if (from >= 0) ::close(from);
        }) {}
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;
  ~StreamReader() {
    // received() may have joined already. If a test leaves early it has not, and destroying a
    // thread that is still joinable would end the program.
    if (thread_.joinable()) thread_.join();
  }
  std::string received() {
    // Joining first makes the text complete and lets it be read without a lock. It also means this
    // can be called only once: a second join throws.
    thread_.join();
    return received_;
  }

 private:
  // Declared before the thread, because members are built in this order and the thread may append
  // as soon as it starts.
  std::string received_;
  std::thread thread_;
};

mode_t kindOf(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a link is reported as S_IFLNK whatever it leads to.
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & S_IFMT;
}

TEST_F(FileSystemTest, AReplacedLinkStaysALinkAndItsFinalTargetIsReplacedInItsFolder) {
  std::filesystem::create_directories(path("real/deeper"));
  std::filesystem::create_directory(path("links"));
  writeBytes(path("real/list.mlv"), "old");
  // An unusual mode, which a newly created file would hardly get by itself, so finding it later
  // shows that it was carried over.
  ASSERT_EQ(::chmod(path("real/list.mlv").c_str(), 0604), 0);
  link(path("real/list.mlv"), "links/absolute");
  link("../real/list.mlv", "links/relative");
  link("relative", "links/chain");  // a relative link to a relative link
  // This target counts from "real", not from the folder of the link that leads here. "links/to
  // dangling" thus goes to "real/dangling" and on to "real/deeper/new.mlv", which does not exist
  // until the save creates it.
  link("deeper/new.mlv", "real/dangling");
  link("../real/dangling", "links/to dangling");
  struct Case {
    const char* link;
    const char* target;
  };
  const Case cases[] = {{"links/absolute", "real/list.mlv"},
                        {"links/relative", "real/list.mlv"},
                        {"links/chain", "real/list.mlv"},
                        {"links/to dangling", "real/deeper/new.mlv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // Each save writes the name of its own link, so the three cases that share a target cannot
    // pass on what an earlier one wrote.
    files().replaceFile(path(c.link), [&](const PieceWriter& write) { write(c.link); });
    EXPECT_EQ(kindOf(path(c.link)), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(kindOf(path(c.target)), static_cast<mode_t>(S_IFREG));
    EXPECT_EQ(readBytes(path(c.target)), c.link);
  }
  EXPECT_EQ(permissionsOf(path("real/list.mlv")), 0604u) << "the target's permissions";
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"links", "real"}));
  // The names above cover just the top level, so the subfolders are counted: four links here, and
  // in "real" the list, the dangling link and "deeper".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("links")), {}), 4) << "no temporary";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("real")), {}), 3) << "no temporary";
}

TEST_F(FileSystemTest, FifosDevicesAndSocketsAreWrittenDirectlyAndFoldersRefused) {
  const auto write = [](const PieceWriter& writer) { writer("the contents"); };
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  link(path("fifo"), "link to fifo");
  for (const char* name : {"fifo", "link to fifo"}) {
    SCOPED_TRACE(name);
    // The reading end is opened before the save, since a FIFO opened for writing has to find a
    // reader. O_NONBLOCK lets this open return although no writer is there yet.
    StreamReader reader(::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), false);
    files().replaceFile(path(name), write);
    EXPECT_EQ(reader.received(), "the contents");
  }
  EXPECT_EQ(kindOf(path("fifo")), static_cast<mode_t>(S_IFIFO));

  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = path("socket");
  // Strictly less, to leave room for the ending zero, which the zeroed address already holds.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Once the socket listens, a connection can queue, so it does not matter whether the save or the
  // accepting thread is first.
  ASSERT_EQ(::listen(listening, 1), 0);
  StreamReader accepted(listening, true);
  // A socket file cannot be opened with open, so the contents can arrive only over a connection.
  files().replaceFile(socketPath, write);
  EXPECT_EQ(accepted.received(), "the contents");
  EXPECT_EQ(kindOf(socketPath), static_cast<mode_t>(S_IFSOCK));

  // A terminal of the test's own stands for a device: a fault must not replace one of the system's.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  // The other side of the terminal can be opened only after grantpt and unlockpt.
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string device = ::ptsname(terminal);
  files().replaceFile(device, write);
  std::string shown(64, '\0');
  ASSERT_TRUE(readable(terminal));
  // A failed read gives -1, which becomes 0 here, so the comparison fails on an empty string
  // instead of resizing to a huge length. The text has no newline, which a terminal could turn
  // into two characters.
  shown.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(terminal, shown.data(), shown.size()), 0)));
  EXPECT_EQ(shown, "the contents");
  EXPECT_EQ(kindOf(device), static_cast<mode_t>(S_IFCHR));
  ::close(terminal);

  std::filesystem::create_directory(path("folder"));
  link(path("folder"), "link to folder");
  // A link to itself never reaches a final target, so following it must end with ELOOP.
  link("loop", "loop");
  EXPECT_EQ(errorOf([&] { files().replaceFile(path("link to folder"), write); }), EISDIR);
  EXPECT_EQ(errorOf([&] { files().replaceFile(path("loop"), write); }), ELOOP);
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"fifo", "folder", "link to fifo", "link to folder", "loop", "socket"}));
}

// /dev/stdout is a link to /proc/self/fd/1, which the kernel alone can follow: saving to it prints,
// whatever standard output is, and leaves the link as it was. A link of the test's own stands for
// /dev/stdout, so that a fault cannot replace the system's.
TEST_F(FileSystemTest, SavingToStandardOutputPrints) {
  const std::string captured = path("captured");
  link("/proc/self/fd/1", "stdout");
  const auto readPipe = [](int fd) {
    std::string received;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    return received;
  };
  // A pipe cannot be replaced or renamed over, while a plain file could be. Both must receive the
  // text through the descriptor that is already open.
  for (const bool toPipe : {true, false}) {
    SCOPED_TRACE(toPipe ? "a pipe" : "a file");
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int output = toPipe ? pipeEnds[1] : ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(output, STDOUT_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      // The child leaves through _exit on both paths, so it never returns into the test runner or
      // flushes output buffered by the parent. A failure reaches the parent as status 1.
      try {
        files().replaceFile(path("stdout"), [](const PieceWriter& write) { write("printed"); });
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The end of the pipe comes only when every writing end is closed, the parent's own included.
    // In the file case nothing is written to it and the result is empty.
    const std::string received = readPipe(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(toPipe ? received : readBytes(captured), "printed");
  }
  EXPECT_EQ(kindOf(path("stdout")), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"captured", "stdout"}));
}

TEST_F(FileSystemTest, AKilledSaveLeavesATemporaryThatTheNextSaveRemoves) {
  const auto write = [](const PieceWriter& writer) { writer("saved"); };
  writeBytes(path("list.mlv"), "old");
  // Names of a save that died (no process 2^22 + 1 runs: above the kernel's largest process number),
  // of a save still running (this process's parent), and files of the user that look alike.
  const std::string dead = ".list.mlv.melvorin-save-4194305-a1B2c3";
  const std::string running = ".list.mlv.melvorin-save-" + std::to_string(::getppid()) + "-a1B2c3";
  // The third name ends in seven characters instead of six and the fourth belongs to another list,
  // so neither counts as a leftover of this save.
  const std::vector<std::string> kept = {running, ".list.mlv.backup", ".list.mlv.melvorin-save-4194305-a1B2c3d",
                                         ".other.mlv.melvorin-save-4194305-a1B2c3", "list.mlv"};
  for (const std::string& name : kept) {
    if (name != "list.mlv") writeBytes(path(name), "user's");
  }
  writeBytes(path(dead), "half a list");
  files().replaceFile(path("list.mlv"), write);
  std::vector<std::string> expected = kept;
  // The list is written in reading order and has to be sorted for the comparison. The dead save's
  // name is not in it, so that file must be gone.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
  EXPECT_EQ(readBytes(path("list.mlv")), "saved");
}

TEST(FileSystemRename, NeverReplacesAFile) {
  struct Case {
    const char* title;
    const char* from;
    const char* to;
    std::function<void(const TempFolder&)> setUp;
    int error;
  };
  const auto nothing = [](const TempFolder&) {};
  const auto withTarget = [](const TempFolder& at) { writeBytes(at.file("target"), "target contents"); };
  // The plain rename call does nothing and reports success when both names are links to one file,
  // so this case needs its own refusal.
  const auto withHardLink = [](const TempFolder& at) {
    ASSERT_EQ(::link(at.file("source").c_str(), at.file("second").c_str()), 0);
  };
  const Case cases[] = {
      {"to a free name", "source", "moved", nothing, 0},
      {"onto an existing file", "source", "target", withTarget, EEXIST},
      {"onto a second link of the same file", "source", "second", withHardLink, EEXIST},
      {"letter case only", "source", "Source", nothing, 0},
      {"a missing file", "absent", "moved", nothing, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new folder for each case, because a successful rename changes the names that the next case
    // would start from.
    const TempFolder at;
    writeBytes(at.file("source"), "source contents");
    c.setUp(at);
    const std::vector<std::string> namesBefore = at.names();
    // Taken after setUp, so that it holds what the case put there. A target that does not exist
    // counts as empty, both here and after the call.
    const std::string targetBefore = files().exists(at.file(c.to)) ? readBytes(at.file(c.to)) : "";

    EXPECT_EQ(errorOf([&] { files().renameNoReplace(at.file(c.from), at.file(c.to)); }), c.error);

    if (c.error == 0) {
      EXPECT_EQ(readBytes(at.file(c.to)), "source contents");
      // The new name must be the only one: the old name is gone and no helper file remains.
      EXPECT_EQ(at.names(), std::vector<std::string>{c.to});
    } else {
      EXPECT_EQ(at.names(), namesBefore);
      EXPECT_EQ(readBytes(at.file("source")), "source contents");
      EXPECT_EQ(files().exists(at.file(c.to)) ? readBytes(at.file(c.to)) : "", targetBefore);
    }
  }
}

TEST_F(FileSystemTest, CopiesKeepTheTimeNeverReplaceAndLeaveNoPartialFile) {
  writeBytes(path("source"), std::string(5000, 's'));
  // The access time is left alone. The 123 nanoseconds would be lost if the copy kept only whole
  // seconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path("source").c_str(), times, 0), 0);
  writeBytes(path("taken"), "taken contents");
  std::filesystem::create_directory(path("folder"));
  struct Case {
    const char* title;
    const char* from;
    const char* to;
    rlim_t limit;
    int error;
  };
  // A folder is refused with EINVAL rather than copied. The last case fails after 1000 of 5000
  // bytes, and the part already written must be removed.
  const Case cases[] = {
      {"to a free name", "source", "copy", RLIM_INFINITY, 0},
      {"onto an existing file", "source", "taken", RLIM_INFINITY, EEXIST},
      {"a missing file", "absent", "from absent", RLIM_INFINITY, ENOENT},
      {"a folder", "folder", "from folder", RLIM_INFINITY, EINVAL},
      {"a write fails part-way", "source", "partial", 1000, EFBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string targetBefore = files().exists(path(c.to)) ? readBytes(path(c.to)) : "";
    {
      const FileSizeLimit limit(c.limit);
      EXPECT_EQ(errorOf([&] { files().copyNoReplace(path(c.from), path(c.to)); }), c.error);
    }
    if (c.error == 0) {
      EXPECT_EQ(readBytes(path(c.to)), readBytes(path(c.from)));
      EXPECT_EQ(modifiedOf(path(c.to)).tv_sec, 1'000'000'000);
      // A refusal by EEXIST must leave the target's bytes alone; after the other errors there must
      // be no target at all.
      EXPECT_EQ(modifiedOf(path(c.to)).tv_nsec, 123);
    } else if (c.error == EEXIST) {
      EXPECT_EQ(readBytes(path(c.to)), targetBefore);
    } else {
      EXPECT_FALSE(files().exists(path(c.to)));
    }
  }
  EXPECT_EQ(readBytes(path("source")), std::string(5000, 's'));
}

TEST_F(FileSystemTest, AReadOnlyFolderRefusesEveryWriteAndKeepsItsFiles) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  std::filesystem::create_directory(path("locked"));
  writeBytes(path("locked/list.mlv"), "old list");
  writeBytes(path("free.kar"), "song");
  // Without write permission no entry can be made, renamed or removed in the folder, but the list
  // itself stays writable. EACCES from the save thus also shows that it does not fall back on
  // writing in place.
  ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
  const auto write = [](const PieceWriter& writer) { writer("new"); };
  EXPECT_EQ(errorOf([&] { files().replaceFile(path("locked/list.mlv"), write); }), EACCES);
  EXPECT_EQ(errorOf([&] { files().renameNoReplace(path("locked/list.mlv"), path("locked/moved")); }), EACCES);
  EXPECT_EQ(errorOf([&] { files().renameNoReplace(path("free.kar"), path("locked/free.kar")); }), EACCES);
  EXPECT_EQ(errorOf([&] { files().copyNoReplace(path("free.kar"), path("locked/free.kar")); }), EACCES);
  EXPECT_EQ(errorOf([&] { files().createFolder(path("locked/sub")); }), EACCES);
  // Permission comes back before the checks, so that the folder's contents can be removed at the
  // end.
  ASSERT_EQ(::chmod(path("locked").c_str(), 0755), 0);
  EXPECT_EQ(readBytes(path("locked/list.mlv")), "old list");
  EXPECT_EQ(readBytes(path("free.kar")), "song");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("locked")), {}), 1) << "no temporary, no copy";
}

TEST_F(FileSystemTest, CreatesOneFolderLevel) {
  writeBytes(path("file"), "file contents");
  std::filesystem::create_directory(path("existing"));
  struct Case {
    const char* name;
    int error;
  };
  // A folder that is already there counts as success, a file of that name does not, and a missing
  // parent is not created.
  const Case cases[] = {{"new", 0}, {"existing", 0}, {"file", EEXIST}, {"absent/new", ENOENT}};
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { files().createFolder(path(c.name), 0700); }), c.error) << c.name;
  }
  EXPECT_TRUE(files().isFolder(path("new")));
  // The mode has no bits for group or others, which are the ones a usual umask takes away, so it
  // arrives unchanged.
  EXPECT_EQ(permissionsOf(path("new")), 0700u);
  EXPECT_EQ(readBytes(path("file")), "file contents");
}

TEST(FileSystemPaths, AbsoluteAndParentPaths) {
  const std::string working = std::filesystem::current_path().string();
  // The path is worked out from its text alone: "." is dropped and "b/.." cancels out, though none
  // of these folders has to exist.
  EXPECT_EQ(absolutePath("a/./b/../c"), working + "/a/c");
  EXPECT_EQ(absolutePath("/x//y/"), "/x/y/");
  EXPECT_EQ(parentFolder("/x/y"), "/x");
  EXPECT_EQ(parentFolder("/y"), "/");
  // A bare name has no folder part, and the result is empty rather than ".".
  EXPECT_EQ(parentFolder("y"), "");
}

}  // namespace
}  // namespace melvorin
