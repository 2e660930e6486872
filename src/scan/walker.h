#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/song_table.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/known_file.h"
#include "scan/reader_count.h"

namespace melvorin {

struct WalkLimits {
  static constexpr int kMaxListings = 17119;
  static constexpr int kDotDotLimit = 4021;
  static constexpr int kManyFilesDotDotLimit = 55010;

  // More listings than this in one run: the walk stops and reports too many folders.
  int maxListings = kMaxListings;
  // More files under "/.." paths than this since the last catalogued file: the walk stops silently.
  int dotDotLimit = kDotDotLimit;

  static WalkLimits forManyFilesOption(bool manyFiles) {
    WalkLimits limits;
    limits.dotDotLimit = manyFiles ? kManyFilesDotDotLimit : kDotDotLimit;
    return limits;
  }
};

// Why a walk ended before its end.
struct WalkStop {
  enum class Reason {
    TooManyFolders,  // more listings than the limit
    DotDotLimit,     // more files under "/.." paths than the limit: a silent stop
    ReadFailed,      // a karaoke file could not be opened or read
  };
  Reason reason = Reason::ReadFailed;
  std::string failedPath;  // ReadFailed: the native path of that file
  int error = 0;           // ReadFailed: the system's error number (systemErrorText() tells it)
  bool operator==(const WalkStop&) const = default;
};

inline bool stoppedBy(const std::optional<WalkStop>& stop, WalkStop::Reason reason) {
  return stop && stop->reason == reason;
}

struct WalkResult {
  std::vector<SongRow> rows;  // in walk order, of the files whose heads were read
  // None when the walk reached its end.
  std::optional<WalkStop> stop;
  // With a known-file lookup: per karaoke file in walk order, the lookup's number for a file whose head
  // was not read (it has no row), else kUnknownFile for the next of `rows`. Empty without a lookup.
  std::vector<int> knownFiles;
};

// For a caller that writes the rows out instead of holding them: each row (without its native path) is
// turned into bytes by `encode` on the reader that built it, so that the walk's own thread, which lists
// the folders, is not slowed by it; `take` gets the bytes of each row in walk order on the calling
// thread. The rows are then not in the result.
struct RowOutput {
  std::function<void(const SongRow& row, std::string& out)> encode;  // appends; from several threads at once
  std::function<void(std::string_view encoded)> take;
};

// Called once every 43 files (not folders) seen.
inline constexpr int kFilesPerProgressStep = 43;
using WalkProgress = std::function<void()>;

// A file counts as a karaoke file when its name holds "kar" or "KAR" (case-sensitive).
bool isKaraokeName(std::string_view name);

// The default number of karaoke files read at once: readers that grow while their reads wait on the
// disk. Chosen from bench/scan_bench.cpp: with a warm cache 8 readers were the fastest (more only wait
// for each other and the cores); with a cold one 32 reached the floor of the disk, where 8 took more
// than twice as long.
inline constexpr int kDefaultReaders = kGrowingReaders;

// Walks `chosenFolder` (a native path) and every folder below it, breadth first, and builds one row per
// karaoke file. Only folders and regular files (after following links) are entries of the walk: a
// dangling link, a socket, a FIFO or a device is passed over as if it were not there.
// `readers` files are read at once (1: each as it is listed; kGrowingReaders: 8, growing to 32 while the
// reads wait on the disk); the result is the same for any number.
// `progress` is called on the calling thread; `dateTimeTexts`, `files` and `known` from several threads
// at once. `known` (when given) is asked about each karaoke file before its head is read; `output`
// (when given) takes the rows.
WalkResult walk(const std::string& chosenFolder, const WalkLimits& limits, const DateTimeTexts& dateTimeTexts,
                const WalkProgress& progress, FileSystem& files, int readers = kDefaultReaders,
                const KnownFileLookup& known = {}, const RowOutput& output = {});

}  // namespace melvorin
