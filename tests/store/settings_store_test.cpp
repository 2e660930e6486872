/*
 * Runs the settings store against real files in a temporary folder, with a clock the test moves by
 * hand and a sink that keeps the messages. A test typically saves or plants bytes at the path,
 * loads them through a fresh store, and compares the outcome, the settings, the messages and the
 * names left in the folder. Saving also updates the settings passed in, so later comparisons use
 * them as they stand after the call. The last test needs no folder and instead changes the process
 * environment, which it puts back at the end.
 */
#include "store/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/settings_file.h"
#include "store_test_support.h"
#include "support/delegating_file_system.h"
#include "support/fifo_watchdog.h"

namespace melvorin {
namespace {

using test::FakeClock;
using test::readBytes;
using test::RecordingSink;
using test::TempFolder;
using test::writeBytes;

// Defaults are built from this folder, so both sides of a comparison must use the same one to be
// equal.
const std::string kHome = "/home/user";
// One minute as a fraction of a day, the unit in which the running time is kept.
constexpr double kMinute = 1.0 / (24 * 60);

// Googletest builds a new fixture for each test, so folder, clock, sink and settings start afresh.
// The stores use the clock and sink declared here, so moving the time after makeStore() still
// reaches them.
class SettingsStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return folder.file("prop.dat"); }
  // Each call acts as a new start of the program: a store loads only once, so reading a file again
  // takes a second store.
  SettingsStore makeStore() { return SettingsStore(path(), clock, sink, systemFileSystem()); }

  TempFolder folder;
  FakeClock clock;
  RecordingSink sink;
  ProgramSettings settings = defaultSettings(kHome);
};

TEST_F(SettingsStoreTest, AMissingFileIsTheFirstStartAndLoadsOnlyOnce) {
  SettingsStore store = makeStore();
  EXPECT_EQ(store.load(settings), SettingsLoadOutcome::NoFile);
  EXPECT_EQ(settings, defaultSettings(kHome));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(path()));

  // A first load that found no file still counts as the load. The file written now would switch
  // manyFilesScan on, so the flag staying false shows that the second call did not read it.
  ProgramSettings changed = defaultSettings(kHome);
  changed.manyFilesScan = true;
  writeBytes(path(), encodeSettings(changed));
  EXPECT_EQ(store.load(settings), SettingsLoadOutcome::AlreadyLoaded);
  EXPECT_FALSE(settings.manyFilesScan);
}

TEST_F(SettingsStoreTest, AFileOfAnOlderVersionLoadsWithoutAMessage) {
  ProgramSettings older = defaultSettings(kHome);
  older.manyFilesScan = true;
  const std::string bytes = encodeSettings(older);
  // The update option, the song book's fields (five indexes, two sizes and two texts), the rename preview
  // flag and the player's fields (a flag, the volume and a text) came later.
  const std::size_t later = 1 + 5 + 4 + 4 + (4 + older.songbookCaption.size()) +
                            (4 + older.songbookOtherHeading.size()) + 1 + 1 + 4 + (4 + older.playerSoundFont.size());
  // Cuts the tail off a current file: 32 fixed bytes plus the lengths of three texts. A field
  // added to the end of the format must be added to this sum too, or the cut falls inside a newer
  // field.
  writeBytes(path(), bytes.substr(0, bytes.size() - later));
  EXPECT_EQ(makeStore().load(settings), SettingsLoadOutcome::Loaded);
  EXPECT_TRUE(sink.messages.empty());
  // The fields cut off keep the values settings had before the load. Those are the defaults, which
  // older has there as well.
  EXPECT_EQ(settings, older);
}

TEST_F(SettingsStoreTest, BadFilesGiveTheirMessage) {
  struct Case {
    std::string bytes;
    SettingsLoadOutcome outcome;
    std::string message;
  };
  const std::string readError = utf8ToCp1251("Ошибка чтения файла настроек prop.dat: файл поврежден или неполон.");
  // A lone byte and an empty file count as incomplete, whereas a file of full length with just its
  // first byte changed is refused for its signature.
  const std::vector<Case> cases = {
      {"\xFA", SettingsLoadOutcome::ReadError, readError},
      {"", SettingsLoadOutcome::ReadError, readError},
      {"\xF9" + encodeSettings(defaultSettings(kHome)).substr(1), SettingsLoadOutcome::WrongSignature,
       utf8ToCp1251("Ошибка загрузки настроек")},
  };
  for (const Case& c : cases) {
    writeBytes(path(), c.bytes);
    sink.messages.clear();
    ProgramSettings loaded = defaultSettings(kHome);
    EXPECT_EQ(makeStore().load(loaded), c.outcome);
    EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
    // A failed load must leave the caller's settings as they were, with nothing half filled in.
    EXPECT_EQ(loaded, defaultSettings(kHome));
  }
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsAReadError) {
  // A folder in place of the file makes reading fail even for root, whom permission bits would not
  // stop.
  std::filesystem::create_directory(path());
  EXPECT_EQ(makeStore().load(settings), SettingsLoadOutcome::ReadError);
  ASSERT_EQ(sink.messages.size(), 1u);
  // Searching from position 0 makes this a test for the prefix; the reason after it comes from the
  // system and is left open.
  EXPECT_EQ(sink.messages[0].rfind(utf8ToCp1251("Ошибка чтения файла настроек prop.dat: "), 0), 0u);
}

// What is not a regular file is never waited for, read or written: the program starts with the
// defaults and says why, and the save leaves it standing and says why.
TEST_F(SettingsStoreTest, AFifoOrADeviceIsNeitherReadNorWrittenNorReplaced) {
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The text names the path of the settings, not the target of a link, so one expected text fits
  // all three rounds.
  const std::string notRegular = Failure::notRegularFile(path()).text();
  // The empty text stands for a FIFO at the path itself; the other two rounds put a symbolic link
  // there.
  for (const std::string& target : {std::string(), fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(target.empty() ? "a FIFO" : "a link to " + target);
    // Removing a link leaves its target alone, so the separate FIFO is still there for the final
    // check of names.
    std::filesystem::remove(path());
    ASSERT_EQ(target.empty() ? ::mkfifo(path().c_str(), 0644) : ::symlink(target.c_str(), path().c_str()), 0);
    sink.messages.clear();
    // Must be running before the load, so that a store that waits on the FIFO is let go after five
    // seconds and the test can report it.
    const test::FifoWatchdog watchdog({path()}, std::chrono::seconds(5));
    SettingsStore store = makeStore();
    ProgramSettings loaded = defaultSettings(kHome);
    EXPECT_EQ(store.load(loaded), SettingsLoadOutcome::ReadError);
    EXPECT_EQ(loaded, defaultSettings(kHome));
    EXPECT_FALSE(store.save(loaded));
    EXPECT_FALSE(watchdog.fired()) << "waited for the other end";
    // The load reports first, then the save; the save also puts the file name before the reason.
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{utf8ToCp1251("Ошибка чтения файла настроек prop.dat: ") + notRegular,
                                        utf8ToCp1251("Не удается записать файлы настроек: ") +
                                            fileNameToCp1251(path()) + ": " + notRegular}));
    EXPECT_EQ(std::filesystem::is_symlink(path()), !target.empty());
    // These checks follow links, so they look at the target, while is_symlink above looks at the
    // entry itself.
    EXPECT_TRUE(std::filesystem::is_fifo(path()) || std::filesystem::is_character_file(path()));
  }
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"fifo", "prop.dat"}));
}

TEST_F(SettingsStoreTest, SaveLoadSaveDiffersOnlyInTheTimeFields) {
  settings.excelUseList1 = true;
  settings.lastScanFolder = "/music/";
  SettingsStore first = makeStore();
  first.load(settings);
  clock.time += 60;
  ASSERT_TRUE(first.save(settings));
  const std::string firstBytes = readBytes(path());

  clock.time += 3600;
  ProgramSettings reloaded = defaultSettings(kHome);
  SettingsStore second = makeStore();
  EXPECT_EQ(second.load(reloaded), SettingsLoadOutcome::Loaded);
  EXPECT_EQ(reloaded, settings);
  clock.time += 60;
  ASSERT_TRUE(second.save(reloaded));
  const std::string secondBytes = readBytes(path());

  ASSERT_EQ(firstBytes.size(), secondBytes.size());
  // Offset of the time fields: 106 bytes, then three texts, each with a 4-byte length before it.
  // For "/music/" that last part takes 4 + 7 = 11 bytes. The 16 bytes from here on may differ
  // between the saves; all others must match.
  const std::size_t times = 106 + 4 + settings.complexRenameOwnText.size() + 4 + settings.excelExtraLine.size() + 4 +
                            settings.lastScanFolder.size();
  EXPECT_EQ(firstBytes.substr(0, times), secondBytes.substr(0, times));
  EXPECT_NE(firstBytes.substr(times, 16), secondBytes.substr(times, 16));
  EXPECT_EQ(firstBytes.substr(times + 16), secondBytes.substr(times + 16));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"prop.dat"});
}

TEST_F(SettingsStoreTest, EachStretchOfRunningTimeCountsOnce) {
  settings.runTimeTotal = 1.0;
  SettingsStore store = makeStore();
  store.load(settings);
  clock.time += 10 * 60;
  ASSERT_TRUE(store.save(settings));
  clock.time += 10 * 60;
  ASSERT_TRUE(store.save(settings));

  // The second save adds only the ten minutes since the first: 10 + 10 = 20. Counting from the
  // start each time would give 10 + 20 = 30.
  EXPECT_NEAR(settings.runTimeTotal, 1.0 + 20 * kMinute, 1e-9);
  EXPECT_DOUBLE_EQ(settings.lastShutdownTime, toOleDate(clock.time));
  ProgramSettings reloaded = defaultSettings(kHome);
  SettingsStore next = makeStore();
  next.load(reloaded);
  // Compared exactly, since the file must give back the very same value without rounding.
  EXPECT_EQ(reloaded.runTimeTotal, settings.runTimeTotal);
  EXPECT_EQ(reloaded.lastShutdownTime, settings.lastShutdownTime);
}

TEST_F(SettingsStoreTest, GridWidthsAreWrittenOnlyInTheStoredWidthMode) {
  const ColumnWidthArray grid = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  settings.storedColumnWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (const std::uint8_t mode : {0, 1, 2}) {
    settings.columnWidthMode = mode;
    ASSERT_TRUE(makeStore().save(settings, grid));
    ProgramSettings reloaded = defaultSettings(kHome);
    makeStore().load(reloaded);
    // Only mode 1 puts the grid's widths, 11 to 20, into the file; modes 0 and 2 write the stored
    // 1 to 10.
    EXPECT_EQ(reloaded.storedColumnWidths, mode == 1 ? grid : settings.storedColumnWidths) << int{mode};
    // The grid goes to the file alone: even in mode 1 the settings in memory keep their own
    // widths.
    EXPECT_EQ(settings.storedColumnWidths[0], 1);
  }
}

TEST_F(SettingsStoreTest, SaveCreatesMissingConfigurationFolders) {
  const std::string nested = folder.file(".config/melvorin/prop.dat");
  SettingsStore store(nested, clock, sink, systemFileSystem());
  ASSERT_TRUE(store.save(settings));
  EXPECT_EQ(readBytes(nested), encodeSettings(settings));
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SettingsStoreTest, ALinkedFileStaysALinkAndItsTargetIsSaved) {
  writeBytes(folder.file("dotfiles/prop.dat"), "old settings");
  // A relative target counts from the folder of the link, not from the working directory.
  ASSERT_EQ(::symlink("dotfiles/prop.dat", path().c_str()), 0);
  ASSERT_TRUE(makeStore().save(settings));
  EXPECT_TRUE(std::filesystem::is_symlink(path()));
  EXPECT_EQ(readBytes(folder.file("dotfiles/prop.dat")), encodeSettings(settings));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"dotfiles", "prop.dat"}));
}

TEST_F(SettingsStoreTest, AFailedSaveShowsTheMessageAndKeepsTheOldFile) {
  writeBytes(folder.file("plain"), "not a folder");
  std::filesystem::create_directory(path());
  writeBytes(path() + "/keep", "kept");
  // Three ways to fail: a folder stands at the path, a plain file stands where a folder is needed,
  // and three folder levels are missing. Two missing levels, as in .config/melvorin, are created.
  for (const std::string& target : {path(), folder.file("plain/melvorin/prop.dat"), folder.file("a/b/c/prop.dat")}) {
    sink.messages.clear();
    SettingsStore store(target, clock, sink, systemFileSystem());
    EXPECT_FALSE(store.save(settings)) << target;
    EXPECT_EQ(sink.messages, std::vector<std::string>{utf8ToCp1251(
                                 "Не удается записать файлы настроек. Диск переполнен или защищен от записи.")});
  }
  EXPECT_EQ(readBytes(path() + "/keep"), "kept");
  // No folder "a" may remain from the third target, nor any temporary file.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"plain", "prop.dat"}));
}

TEST_F(SettingsStoreTest, AWriteThatFailsKeepsTheOldFile) {
  struct FullDisk final : test::DelegatingFileSystem {
    void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>&) override {
      // Hands the real replaceFile a producer that throws at once, so the error strikes inside the
      // real replacement and its own cleanup is what gets tested.
      DelegatingFileSystem::replaceFile(path, [](const PieceWriter&) { throw Failure::system(ENOSPC, ""); });
    }
  } disk;
  writeBytes(path(), "old settings");
  SettingsStore store(path(), clock, sink, disk);
  EXPECT_FALSE(store.save(settings));
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(readBytes(path()), "old settings");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"prop.dat"});
}

TEST(SettingsStorePath, FollowsTheConfigurationFolderOfTheUser) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // An empty or relative XDG_CONFIG_HOME counts the same as an unset one.
  const std::vector<Case> cases = {
      {"/xdg", "/xdg/melvorin/prop.dat"},
      {nullptr, "/home/someone/.config/melvorin/prop.dat"},
      {"", "/home/someone/.config/melvorin/prop.dat"},
      {"relative", "/home/someone/.config/melvorin/prop.dat"},
  };
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  const char* savedXdg = getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, which may invalidate the text getenv points to. Afterwards the
  // pointer serves only to tell unset from empty.
  const std::string savedXdgText = savedXdg ? savedXdg : "";
  setenv("HOME", "/home/someone", 1);
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    // EXPECT rather than ASSERT: a failed case must not return before the environment is restored
    // below.
    EXPECT_EQ(SettingsStore::defaultSettingsPath(), c.expected) << (c.xdg ? c.xdg : "unset");
  }
  setenv("HOME", savedHome.c_str(), 1);
  if (savedXdg)
    setenv("XDG_CONFIG_HOME", savedXdgText.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace melvorin
