#include "scan/catalogue_update.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <latch>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "platform/parallel_pieces.h"
#include "platform/text_path.h"

namespace melvorin {

namespace {

enum class Fate { Untouched, Seen, Renewed, Missing };

// A modification time in the table's forms.
struct ShownTime {
  std::uint64_t update = 0;  // the update that made them: another may use other forms
  std::time_t time = 0;
  std::string date;
  std::string clock;
};

// Files copied or written together share their second, so each reader keeps the texts of the last
// time it saw: most files of such a tree need no formatting.
const ShownTime& shownTime(std::uint64_t update, std::time_t time, const DateTimeTexts& texts) {
  thread_local ShownTime last;
  if (last.update != update || last.time != time) last = {update, time, texts.date(time), texts.time(time)};
  return last;
}

// The texts that name a row's file, and what a row shows of its file's size and time: each read at once,
// since a list file's row reads its lines from the start for every cell asked.
struct FileTexts {
  std::string_view folder;
  std::string_view name;
};
struct ShownFile {
  std::string_view size;
  std::string_view date;
  std::string_view time;
};

FileTexts fileTextsOf(const SongTable& table, int row) { return {table.storedFolder(row), table.diskName(row)}; }
FileTexts fileTextsOf(const ListRows& rows, int row) {
  const ListFileCells cells = rows.cells(row, kFolderColumn + 1);
  return {cells[kFolderColumn], cells[kFileNameColumn]};
}
ShownFile shownFileOf(const SongTable& table, int row) {
  return {table.cell(kSizeColumn, row), table.cell(kDateColumn, row), table.cell(kTimeColumn, row)};
}
ShownFile shownFileOf(const ListRows& rows, int row) {
  const ListFileCells cells = rows.cells(row);
  return {cells[kSizeColumn], cells[kDateColumn], cells[kTimeColumn]};
}

bool showsSize(const ShownFile& shown, std::uint64_t size) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), size).ptr;
  return shown.size == std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// Compared as the row shows them, in the forms the table uses now.
bool showsTime(const ShownFile& shown, const ShownTime& time) {
  return shown.date == time.date && shown.time == time.clock;
}

// A file named by its folder (the number of the folder's text without its last "/") and its name text.
struct TextKey {
  int folder = kUnknownFile;
  std::string_view name;
  bool operator==(const TextKey&) const = default;
};

std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }
std::size_t hashOf(const TextKey& key) {
  return hashOf(key.name) ^ (static_cast<std::size_t>(key.folder) * 0x9e3779b97f4a7c15ULL);
}

// Files by key, open addressing in one array sized once: no node to allocate and free per row, and a
// look-up touches one slot or a few. The caller gives each key's hash.
template <typename Key>
class KeyTable {
 public:
  // For up to `keys` keys.
  void reserve(std::size_t keys) {
    std::size_t size = 16;
    while (size < 2 * keys) size *= 2;
    slots_.assign(size, {});
  }

  // The row first added with the key.
  int add(const Key& key, std::size_t hash, int row) {
    Slot& slot = slotOf(key, hash);
    if (slot.row == kUnknownFile) slot = {key, row};
    return slot.row;
  }

  // The row added with the key, or kUnknownFile.
  int find(const Key& key, std::size_t hash) const { return slots_.empty() ? kUnknownFile : slotOf(key, hash).row; }

 private:
  struct Slot {
    Key key;
    int row = kUnknownFile;
  };

  // The key's slot, or the free one where it would go.
  Slot& slotOf(const Key& key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.row == kUnknownFile || slot.key == key) return slot;
    }
  }

  mutable std::vector<Slot> slots_;
};

// Files by key in shards chosen by the key's hash, each filled on a thread of its own: filling one big
// table was mostly waiting for the memory at random places, which the threads now do side by side.
template <typename Key>
class KeyShards {
 public:
  struct Keyed {
    Key key;
    int row;
    std::size_t hash = 0;
  };

  // Adds the keys of the parts in order, their hashes made; firstOf[row] becomes the row first added with
  // the row's key.
  void fill(const std::vector<std::vector<Keyed>>& parts, std::vector<int>& firstOf) {
    std::size_t all = 0;
    for (const std::vector<Keyed>& part : parts) all += part.size();
    if (all == 0) return;
    constexpr std::size_t kKeysPerShard = 8192;
    shards_.resize(stretchCount(all, kKeysPerShard));
    runPiecesAtOnce(shards_.size(), [&](std::size_t shard) {
      std::size_t keys = 0;
      for (const std::vector<Keyed>& part : parts)
        for (const Keyed& one : part) keys += static_cast<std::size_t>(shardOf(one.hash) == shard);
      KeyTable<Key>& table = shards_[shard];
      table.reserve(keys);
      for (const std::vector<Keyed>& part : parts)
        for (const Keyed& one : part)
          if (shardOf(one.hash) == shard)
            firstOf[static_cast<std::size_t>(one.row)] = table.add(one.key, one.hash, one.row);
    });
    filled_ = true;
  }
  bool empty() const { return !filled_; }

  // The row first added with the key, or kUnknownFile.
  int find(const Key& key) const {
    if (!filled_) return kUnknownFile;
    const std::size_t hash = hashOf(key);
    return shards_[shardOf(hash)].find(key, hash);
  }

 private:
  // From the hash's upper bits: the lower ones choose the slot.
  std::size_t shardOf(std::size_t hash) const { return (hash >> 40) % shards_.size(); }

  std::vector<KeyTable<Key>> shards_;
  bool filled_ = false;
};

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the last "/" of a folder and a name text together is the folder's own last character.
bool dividesPlainly(std::string_view folder, std::string_view name) {
  return folder.ends_with('/') && name.find('/') == std::string_view::npos;
}

// The folder and name texts of a file divided at the last "/" of the two together (a name may hold one):
// the views look into `folder` and `name` when it divides plainly, else into `joined`. Nothing when
// neither holds a "/".
std::optional<std::pair<std::string_view, std::string_view>> dividedTexts(std::string_view folder,
                                                                          std::string_view name, std::string& joined) {
  if (dividesPlainly(folder, name)) return std::pair{folder.substr(0, folder.size() - 1), name};
  joined.assign(folder);
  joined += name;
  const std::size_t slash = joined.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string_view all = joined;
  return std::pair{all.substr(0, slash), all.substr(slash + 1)};
}

// The rows of the chosen folder, found by their files as the walk names them. A second row of the same
// file shares the first one's fate. The keys look into the rows, which do not change while they are in
// use. `Rows` is a table or a list file's rows.
template <typename Rows>
class RowIndex {
 public:
  RowIndex(const Rows& table, const std::string& folder) : rows_(table) {
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    prefix += '/';
    const auto rows = static_cast<std::size_t>(table.rowCount());
    firstOf_.assign(rows + 1, kUnknownFile);
    plainFolderOf_.assign(rows + 1, kUnknownFile);
    // Stretches of rows give their keys at once, each numbering the folders it meets on its own; then the
    // folders get the numbers of the whole table, in row order, and the tables are filled in row order.
    constexpr std::size_t kRowsPerStretch = 8192;
    const std::size_t stretches = stretchCount(rows, kRowsPerStretch);
    std::vector<Gathered> gathered(stretches);
    keptTexts_.resize(stretches);
    runStretchesAtOnce(rows, stretches, [&](std::size_t stretch, std::size_t begin, std::size_t end) {
      gather(table, prefix, static_cast<int>(begin) + 1, static_cast<int>(end) + 1, gathered[stretch],
             keptTexts_[stretch]);
    });
    std::vector<std::vector<int>> numbers(stretches);
    for (std::size_t stretch = 0; stretch < stretches; ++stretch)
      for (const std::string_view text : gathered[stretch].folders) numbers[stretch].push_back(folderNumber(text));
    std::vector<std::vector<KeyShards<std::string_view>::Keyed>> nativeKeys(stretches);
    std::vector<std::vector<KeyShards<TextKey>::Keyed>> textKeys(stretches);
    runStretchesAtOnce(rows, stretches, [&](std::size_t stretch, std::size_t begin, std::size_t end) {
      const std::vector<int>& number = numbers[stretch];
      for (std::size_t row = begin + 1; row <= end; ++row)
        if (plainFolderOf_[row] != kUnknownFile)
          plainFolderOf_[row] = number[static_cast<std::size_t>(plainFolderOf_[row])];
      for (auto& one : gathered[stretch].textKeys) {
        one.key.folder = number[static_cast<std::size_t>(one.key.folder)];
        one.hash = hashOf(one.key);
      }
      for (auto& one : gathered[stretch].nativeKeys) one.hash = hashOf(one.key);
      nativeKeys[stretch] = std::move(gathered[stretch].nativeKeys);
      textKeys[stretch] = std::move(gathered[stretch].textKeys);
    });
    byNativePath_.fill(nativeKeys, firstOf_);
    byTexts_.fill(textKeys, firstOf_);
  }

  // The first row of the folder with the walk's file, or kUnknownFile.
  int rowOf(const ListedFile& file) const {
    if (!byNativePath_.empty()) {
      // Kept per reader, so that a look-up allocates nothing.
      thread_local std::string nativePath;
      nativePath.assign(file.folderPath);
      nativePath += '/';
      nativePath += file.name;
      if (const int row = byNativePath_.find(nativePath); row != kUnknownFile) return row;
    }
    if (byTexts_.empty()) return kUnknownFile;
    // A reader takes the files of one folder one after the other: the folder's number is looked up once.
    // The serial tells this index from an earlier one that a thread may have looked into.
    thread_local std::uint64_t lastSerial = 0;
    thread_local std::string lastFolder;
    thread_local int lastNumber = kUnknownFile;
    thread_local int lastFound = 0;
    if (lastSerial != serial_ || lastFolder != file.folderText) {
      if (lastSerial != serial_) lastFound = 0;
      lastSerial = serial_;
      lastFolder.assign(file.folderText);
      lastNumber = folderNumberOf(file.folderText);
    }
    if (lastNumber == kUnknownFile) return kUnknownFile;
    // An ASCII name is its own Windows-1251 text.
    std::string_view name = file.name;
    thread_local std::string converted;
    if (!isAscii(name)) name = converted = fileNameToCp1251(file.name);
    // The walk lists the files in the order of a scan's rows, so the row after the one this reader found
    // last is tried first: the hash table's slot is mostly memory far away.
    const auto guess = static_cast<std::size_t>(lastFound) + 1;
    if (guess < plainFolderOf_.size() && plainFolderOf_[guess] == lastNumber &&
        rows_.diskName(static_cast<int>(guess)) == name) {
      lastFound = static_cast<int>(guess);
      return firstOf_[guess];
    }
    const int found = byTexts_.find({lastNumber, name});
    if (found != kUnknownFile) lastFound = found;
    return found;
  }

  // The same for a row the walk made.
  int rowOf(const SongRow& row) const {
    if (const int found = byNativePath_.find(row.nativePath); found != kUnknownFile) return found;
    if (byTexts_.empty()) return kUnknownFile;
    std::string joined;
    const auto divided = dividedTexts(row.cells[kFolderColumn], row.cells[kFileNameColumn], joined);
    if (!divided) return kUnknownFile;
    const int number = folderNumberOf(divided->first);
    return number == kUnknownFile ? kUnknownFile : byTexts_.find({number, divided->second});
  }

  // For each row: the first row of the folder with its file, or kUnknownFile for a row of no file there.
  int firstOf(int row) const { return firstOf_[static_cast<std::size_t>(row)]; }

 private:
  // The keys of a stretch of rows, their folders numbered by the stretch: `folders` holds the texts.
  struct Gathered {
    std::vector<KeyShards<std::string_view>::Keyed> nativeKeys;
    std::vector<KeyShards<TextKey>::Keyed> textKeys;
    std::vector<std::string_view> folders;
  };

  // Rows [first, end): their keys, and for each row keyed by its folder text and whole name the number of
  // that text. Texts joined apart from the table's are kept in `kept`, a deque that does not move them.
  void gather(const Rows& table, const std::string& prefix, int first, int end, Gathered& gathered,
              std::deque<std::string>& kept) {
    const auto numbered = [&gathered](std::string_view folderText) {
      gathered.folders.push_back(folderText);
      return static_cast<int>(gathered.folders.size()) - 1;
    };
    gathered.textKeys.reserve(static_cast<std::size_t>(end - first));
    std::optional<std::string_view> lastFolder;
    bool lastFolderInside = false;
    int lastFolderNumber = kUnknownFile;  // of the last folder text without its "/", when it ends with one
    for (int row = first; row < end; ++row) {
      const std::string_view nativePath = table.nativePath(row);
      if (!nativePath.empty()) {
        if (nativePath.starts_with(prefix)) gathered.nativeKeys.push_back({nativePath, row});
        continue;
      }
      // From a list file: the folder and name texts name the file. Rows of one folder follow each other.
      const auto [storedFolder, diskName] = fileTextsOf(table, row);
      if (!lastFolder || *lastFolder != storedFolder) {
        lastFolder = storedFolder;
        // Its bytes where the folder's name on disk is Windows-1251, as a collection copied from Windows has.
        lastFolderInside = cp1251ToUtf8(storedFolder).starts_with(prefix) || storedFolder.starts_with(prefix);
        lastFolderNumber = lastFolderInside && storedFolder.ends_with('/')
                               ? numbered(storedFolder.substr(0, storedFolder.size() - 1))
                               : kUnknownFile;
      }
      if (!lastFolderInside) continue;
      if (lastFolderNumber != kUnknownFile && dividesPlainly(storedFolder, diskName)) {
        gathered.textKeys.push_back({{lastFolderNumber, diskName}, row});
        plainFolderOf_[static_cast<std::size_t>(row)] = lastFolderNumber;
        continue;
      }
      const auto divided = dividedTexts(storedFolder, diskName, kept.emplace_back());
      if (divided) gathered.textKeys.push_back({{numbered(divided->first), divided->second}, row});
    }
  }

  // The number of a folder text, a new one for a text not numbered yet.
  int folderNumber(std::string_view folderText) {
    return folderNumbers_.try_emplace(folderText, static_cast<int>(folderNumbers_.size())).first->second;
  }
  int folderNumberOf(std::string_view folderText) const {
    const auto found = folderNumbers_.find(folderText);
    return found == folderNumbers_.end() ? kUnknownFile : found->second;
  }

  static std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serials{0};
    return ++serials;
  }

  const std::uint64_t serial_ = nextSerial();
  KeyShards<std::string_view> byNativePath_;
  KeyShards<TextKey> byTexts_;
  std::unordered_map<std::string_view, int> folderNumbers_;  // of the rows' folder texts, without the last "/"
  std::vector<std::deque<std::string>> keptTexts_;           // per stretch of rows
  std::vector<int> firstOf_;
  // For a row keyed by its folder text's number and its whole name text: that number.
  std::vector<int> plainFolderOf_;
  const Rows& rows_;
};

std::uint64_t nextUpdateSerial() {
  static std::atomic<std::uint64_t> updates{0};
  return ++updates;
}

// Walks the folder and asks the index about each karaoke file it lists; `gather` makes the index on a
// thread of its own while the walk lists its first folders, and the look-ups wait for it.
template <typename Rows, typename Gather>
WalkResult walkKnowing(const Rows& rows, const std::string& folder, std::uint64_t serial, const UpdateOptions& options,
                       const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files,
                       Gather&& gather) {
  std::latch gathered(1);
  std::exception_ptr failed;
  const RowIndex<Rows>* index = nullptr;
  std::jthread gatherer([&] {
    try {
      index = &gather();
    } catch (...) {
      failed = std::current_exception();
    }
    gathered.count_down();
  });
  const KnownFileLookup known = [&](const ListedFile& file) {
    // Looked at first: every wait() counts itself in at a place all threads share, which made the readers
    // queue for it once per file.
    if (!gathered.try_wait()) gathered.wait();
    if (failed) std::rethrow_exception(failed);
    const int row = index->rowOf(file);
    if (row == kUnknownFile) return kUnknownFile;
    const ShownFile shown = shownFileOf(rows, row);
    if (!showsSize(shown, file.size)) return kUnknownFile;
    return showsTime(shown, shownTime(serial, file.modified, dateTimeTexts)) ? row : kUnknownFile;
  };
  WalkResult walked = melvorin::walk(folder, options.limits, dateTimeTexts, progress, files, options.readers, known);
  gatherer.join();
  if (failed) std::rethrow_exception(failed);
  return walked;
}

// What the update does with a row.
enum class Outcome { Outside, Kept, Renewed, Marked, Removed };

struct Settled {
  std::vector<Outcome> outcomes;     // [row]
  std::vector<std::size_t> renewal;  // [row]: for a renewed row, the walk's row that renews it
  std::vector<SongRow> added;        // the walk's rows of new files, in walk order
  UpdateCounts counts;
};

template <typename Rows>
std::string diskPathIn(const Rows& rows, int row, FileSystem& files) {
  const std::string_view nativePath = rows.nativePath(row);
  if (!nativePath.empty()) return std::string(nativePath);
  const FileTexts texts = fileTextsOf(rows, row);
  std::string text(texts.folder);
  text += texts.name;
  return nativePathOfText(text, files);
}

// The fate of every row from what the walk found; the rows themselves are left as they are.
template <typename Rows>
Settled settle(const Rows& rows, const RowIndex<Rows>& index, WalkResult& walked, bool keepMissing, FileSystem& files) {
  const auto size = static_cast<std::size_t>(rows.rowCount()) + 1;
  // What became of each first row of a file; fresh[row] is the walk's row that renews it.
  std::vector<Fate> fates(size, Fate::Missing);
  std::vector<std::size_t> fresh(size);
  Settled settled;
  std::size_t nextRead = 0;  // the walk's rows come in the order of its files
  for (const int known : walked.knownFiles) {
    if (known != kUnknownFile) {
      fates[static_cast<std::size_t>(known)] = Fate::Seen;
      continue;
    }
    const std::size_t read = nextRead++;
    SongRow& row = walked.rows[read];
    const int old = index.rowOf(row);
    if (old == kUnknownFile) {
      settled.added.push_back(std::move(row));
    } else {
      fates[static_cast<std::size_t>(old)] = Fate::Renewed;
      fresh[static_cast<std::size_t>(old)] = read;
    }
  }
  settled.outcomes.assign(size, Outcome::Outside);
  settled.renewal.assign(size, 0);
  UpdateCounts& counts = settled.counts;
  for (int row = 1; row <= rows.rowCount(); ++row) {
    const int first = index.firstOf(row);
    const Fate fate = first == kUnknownFile ? Fate::Untouched : fates[static_cast<std::size_t>(first)];
    Outcome& outcome = settled.outcomes[static_cast<std::size_t>(row)];
    if (fate == Fate::Untouched) {
      ++counts.outside;
    } else if (fate == Fate::Renewed) {
      outcome = Outcome::Renewed;
      settled.renewal[static_cast<std::size_t>(row)] = fresh[static_cast<std::size_t>(first)];
      ++counts.renewed;
    } else if (fate == Fate::Missing && !files.isFile(diskPathIn(rows, row, files))) {
      // Only a file that is not there is gone; one the walk passes over (a name it does not take) stays.
      outcome = keepMissing ? Outcome::Marked : Outcome::Removed;
      ++(keepMissing ? counts.kept : counts.removed);
    } else {
      outcome = Outcome::Kept;
      ++counts.kept;
    }
  }
  counts.added = static_cast<int>(settled.added.size());
  return settled;
}

// What `common` and `folder` share, in whole folder names: "/m/ab/" and "/m/ac/" have "/m/" in common.
// The folder of the first text given is the text itself.
void share(std::optional<std::string>& common, std::string_view folder) {
  if (!common) {
    common = std::string(folder);
    return;
  }
  const auto differ = std::mismatch(common->begin(), common->end(), folder.begin(), folder.end()).first;
  common->erase(differ, common->end());
  common->erase(common->rfind('/') + 1);
}

// The folder, with its "/", that rows [first, end) share; nothing when none of them names a file.
template <typename Rows>
std::optional<std::string> sharedFolderOf(const Rows& table, int first, int end) {
  std::optional<std::string> common;
  // Rows from a list file name their file by texts; rows of one folder follow each other, so its text is
  // converted once for them. After a row whose name holds no "/", a row of the same folder text lies in
  // that folder or below it, which the shared folder holds already.
  std::optional<std::string_view> lastFolderText;
  std::string path;
  for (int row = first; row < end; ++row) {
    std::string_view rowPath = table.nativePath(row);
    if (rowPath.empty()) {
      const auto [folderText, name] = fileTextsOf(table, row);
      if (lastFolderText && *lastFolderText == folderText) continue;
      lastFolderText = name.find('/') == std::string_view::npos ? std::optional(folderText) : std::nullopt;
      path = cp1251ToUtf8(folderText);
      path += cp1251ToUtf8(name);
      rowPath = path;
    }
    const std::size_t slash = rowPath.rfind('/');
    if (slash == std::string_view::npos) continue;  // a row by hand names no file
    share(common, rowPath.substr(0, slash + 1));
  }
  return common;
}

// Stretches of a big table are gone through at once; what all rows share does not depend on the order in
// which the stretches' folders are put together.
template <typename Rows>
std::string commonFolderOf(const Rows& table) {
  constexpr std::size_t kRowsPerStretch = 8192;
  const auto rows = static_cast<std::size_t>(table.rowCount());
  std::vector<std::optional<std::string>> shared(stretchCount(rows, kRowsPerStretch));
  runStretchesAtOnce(rows, shared.size(), [&](std::size_t stretch, std::size_t begin, std::size_t end) {
    shared[stretch] = sharedFolderOf(table, static_cast<int>(begin) + 1, static_cast<int>(end) + 1);
  });
  std::optional<std::string> common;
  for (const std::optional<std::string>& folder : shared)
    if (folder) share(common, *folder);
  if (!common || common->empty()) return {};
  if (common->size() > 1) common->pop_back();
  return *common;
}

}  // namespace

class CatalogueUpdater::FolderRows : public RowIndex<SongTable> {
 public:
  using RowIndex::RowIndex;
};

CatalogueUpdater::CatalogueUpdater(SongTable& table, std::string folder, const UpdateOptions& options)
    : table_(table), folder_(std::move(folder)), options_(options), serial_(nextUpdateSerial()) {
  table_.writeBack();
}

CatalogueUpdater::~CatalogueUpdater() = default;

void CatalogueUpdater::walk(const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files) {
  const SongTable& table = table_;
  walked_ = walkKnowing(table, folder_, serial_, options_, dateTimeTexts, progress, files,
                        [&]() -> const RowIndex<SongTable>& {
                          folderRows_ = std::make_unique<FolderRows>(table, folder_);
                          return *folderRows_;
                        });
}

CatalogueUpdate CatalogueUpdater::apply(FileSystem& files) {
  SongTable& table = table_;
  CatalogueUpdate update;
  update.stop = std::move(walked_.stop);
  if (!update.applied()) return update;
  Settled settled = settle<SongTable>(table, *folderRows_, walked_, options_.keepMissing, files);
  update.counts = settled.counts;

  const SongTable::ChangeBatch batch(table);
  std::vector<bool> removed(static_cast<std::size_t>(table.rowCount()));
  for (int row = 1; row <= table.rowCount(); ++row) {
    const auto at = static_cast<std::size_t>(row);
    switch (settled.outcomes[at]) {
      case Outcome::Renewed:
        table.renewRow(row, walked_.rows[settled.renewal[at]]);
        break;
      case Outcome::Marked:
        table.mark(row);
        break;
      case Outcome::Removed:
        removed[at - 1] = true;
        break;
      case Outcome::Outside:
      case Outcome::Kept:
        break;
    }
  }
  if (update.counts.removed > 0) table.removeRows(removed);
  if (!settled.added.empty()) table.appendRows(std::move(settled.added));
  if (update.counts.renewed > 0 || update.counts.added > 0) table.removeSortIndicators();
  table.writeBack();
  return update;
}

CatalogueUpdate updateCatalogue(SongTable& table, const std::string& folder, const UpdateOptions& options,
                                const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files) {
  CatalogueUpdater updater(table, folder, options);
  updater.walk(dateTimeTexts, progress, files);
  return updater.apply(files);
}

CatalogueUpdate updateListRows(const ListRows& rows, const std::string& folder, const UpdateOptions& options,
                               const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files,
                               ListFileRows& out) {
  std::unique_ptr<RowIndex<ListRows>> index;
  WalkResult walked = walkKnowing(rows, folder, nextUpdateSerial(), options, dateTimeTexts, progress, files,
                                  [&]() -> const RowIndex<ListRows>& {
                                    index = std::make_unique<RowIndex<ListRows>>(rows, folder);
                                    return *index;
                                  });
  CatalogueUpdate update;
  update.stop = std::move(walked.stop);
  if (!update.applied()) return update;
  const Settled settled = settle(rows, *index, walked, options.keepMissing, files);
  update.counts = settled.counts;

  // Column 0 as a table filled from the rows keeps it: as read, a mark put before a mark-less text, and
  // every row numbered anew with its mark once a row went.
  const bool renumbered = update.counts.removed > 0;
  const auto numberOf = [&](int row, int position) {
    const Outcome outcome = settled.outcomes[static_cast<std::size_t>(row)];
    const std::string_view read = rows.cell(kNumberColumn, row);
    const bool marked = read.find('V') != std::string_view::npos;
    if (renumbered) return SongTable::numberText(position, marked || outcome == Outcome::Marked);
    if (outcome == Outcome::Marked && !marked) return std::string(SongTable::kMarkPrefix) + std::string(read);
    return std::string(read);
  };
  // The rows are encoded in stretches at once, each knowing the position its first row takes.
  constexpr int kRowsPerStretch = 8192;
  const auto stretches =
      std::clamp<std::size_t>(static_cast<std::size_t>(rows.rowCount() / kRowsPerStretch), 1, kMostParallelPieces);
  std::vector<int> firstRows(stretches + 1);
  std::vector<int> positions(stretches + 1, 1);
  for (std::size_t stretch = 0; stretch <= stretches; ++stretch)
    firstRows[stretch] = 1 + static_cast<int>(static_cast<std::size_t>(rows.rowCount()) * stretch / stretches);
  for (std::size_t stretch = 0; stretch < stretches; ++stretch) {
    positions[stretch + 1] = positions[stretch];
    for (int row = firstRows[stretch]; row < firstRows[stretch + 1]; ++row)
      if (settled.outcomes[static_cast<std::size_t>(row)] != Outcome::Removed) ++positions[stretch + 1];
  }
  // Runs of rows that stay as they were are written from the old list's bytes where those are already
  // in the written form, which saves encoding and holding most of a big list a second time.
  const auto asRead = [&](int row) {
    const Outcome outcome = settled.outcomes[static_cast<std::size_t>(row)];
    return !renumbered && (outcome == Outcome::Kept || outcome == Outcome::Outside);
  };
  struct Piece {
    std::string encoded;
    std::optional<std::string_view> inPlace;
    int rows = 0;
  };
  std::vector<std::vector<Piece>> pieces(stretches);
  runPiecesAtOnce(stretches, [&](std::size_t stretch) {
    std::vector<Piece>& made = pieces[stretch];
    made.emplace_back();
    int position = positions[stretch];
    const int end = firstRows[stretch + 1];
    const auto encode = [&](int row) {
      const auto at = static_cast<std::size_t>(row);
      const Outcome outcome = settled.outcomes[at];
      if (outcome == Outcome::Removed) return;
      const std::string number = numberOf(row, position++);
      if (outcome == Outcome::Renewed)
        ListFileRows::encodeRow(number, walked.rows[settled.renewal[at]].cells, made.back().encoded);
      else
        ListFileRows::encodeRow(number, rows.cells(row), made.back().encoded);
      ++made.back().rows;
    };
    for (int row = firstRows[stretch]; row < end;) {
      if (!asRead(row)) {
        encode(row++);
        continue;
      }
      int runEnd = row + 1;
      while (runEnd < end && asRead(runEnd)) ++runEnd;
      if (const std::optional<std::string_view> lines = rows.encodedLines(row, runEnd)) {
        made.push_back({{}, lines, runEnd - row});
        made.emplace_back();
        position += runEnd - row;
        row = runEnd;
      } else {
        while (row < runEnd) encode(row++);
      }
    }
  });
  for (std::vector<Piece>& stretch : pieces)
    for (Piece& piece : stretch) {
      if (piece.inPlace)
        out.appendRowsInPlace(*piece.inPlace, piece.rows);
      else if (piece.rows > 0)
        out.appendRows(std::move(piece.encoded), piece.rows);
    }
  std::string lines;
  for (const SongRow& added : settled.added) {
    lines.clear();
    ListFileRows::encodeRow(added.cells, lines);
    out.appendEncoded(lines);
  }
  return update;
}

std::string commonFolder(const SongTable& table) { return commonFolderOf(table); }
std::string commonFolder(const ListRows& rows) { return commonFolderOf(rows); }

std::string updateFolderOffer(const SongTable& table, const std::string& lastScanFolder) {
  std::string common = commonFolder(table);
  return common.empty() ? cp1251ToUtf8(lastScanFolder) : common;
}

std::string updateReport(const UpdateCounts& counts) {
  std::string report = "Обновлено: оставлено " + std::to_string(counts.kept) + ", обновлено " +
                       std::to_string(counts.renewed) + ", добавлено " + std::to_string(counts.added) + ", удалено " +
                       std::to_string(counts.removed);
  if (counts.outside > 0) report += ", вне папки: " + std::to_string(counts.outside);
  return utf8ToCp1251(report + ".");
}

}  // namespace melvorin
