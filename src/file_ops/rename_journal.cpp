/*
 * Keeps rename batches in a checksummed text file. After a header line, each batch is a "batch
 * time kind count" line, one "old tab new" line per file and an "end" line with the checksum.
 * RenameJournal::append reads the file, adds a batch, trims the oldest and writes everything back,
 * with encodeJournal and decodeJournal as the two sides of the format. Damage costs only the
 * records it touches: decoding resumes at the next record, and read moves the damaged file aside
 * before a new one may take its place.
 */
#include "file_ops/rename_journal.h"

#include <cerrno>
#include <charconv>
#include <cstdint>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/user_folders.h"

namespace melvorin {

namespace {

constexpr std::string_view kHeader = "Melvorin rename journal 1\n";
// Indexed by the value of RenameKind, both when writing and when parseHead casts the index back,
// so the order must follow that enum. Changing a word makes records already on disk unreadable.
constexpr std::string_view kKindWords[] = {"pass", "complex", "smart"};
constexpr int kMaxSetAsideNames = 1000;

// FNV-1a, 64 bits: enough to tell a damaged record from a whole one.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // The unsigned cast gives bytes from 0x80 up the same hash whether char is signed or not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string hex(std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the right, four bits a digit, keeping leading zeros: 9 with two digits gives "09".
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

// A path as one field of a line: control characters (the tab and the line break among them), DEL and the
// backslash become "\xHH".
void appendEscaped(std::string& out, std::string_view path) {
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // With these bytes escaped, a raw tab or line break in the file is always a separator. The
    // backslash is included so that a name that really contains "\x41" is not read back as "A".
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      out += "\\x";
      out += hex(byte, 2);
    } else {
      out += c;
    }
  }
}

bool unescape(std::string_view field, std::string& path) {
  path.clear();
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      path += field[i];
      continue;
    }
    unsigned value = 0;
    // An escape takes exactly four characters; one cut short by the end of the field is damage.
    if (field.size() < i + 4 || field[i + 1] != 'x') return false;
    const auto [end, error] = std::from_chars(field.data() + i + 2, field.data() + i + 4, value, 16);
    if (error != std::errc() || end != field.data() + i + 4) return false;
    path += static_cast<char>(value);
    // Three here and one from the loop step past the whole escape.
    i += 3;
  }
  // An empty path is never valid, so a line with nothing on one side of its tab fails the record.
  return !path.empty();
}

// Reads the lines of one record from `rest`; false when it is not a whole, intact record.
class RecordReader {
 public:
  explicit RecordReader(std::string_view& rest) : rest_(rest) {}

  // Advances the caller's view as it reads, even when it fails halfway, and may leave `batch`
  // partly filled. Both are of use only after true.
  bool read(JournalBatch& batch) {
    const std::string_view start = rest_;
    std::string_view line;
    if (!nextLine(line) || !line.starts_with("batch ")) return false;
    std::size_t count = 0;
    if (!parseHead(line.substr(6), batch, count)) return false;
    batch.renames.clear();
    // The count comes from the file and may be wrong. The shortest line, one character each side
    // of the tab plus the line break, takes 4 bytes, so the remaining size limits what is
    // reserved.
    batch.renames.reserve(std::min<std::size_t>(count, rest_.size() / 4));
    for (std::size_t i = 0; i < count; ++i) {
      if (!nextLine(line)) return false;
      const std::size_t tab = line.find('\t');
      JournalRename rename;
      if (tab == std::string_view::npos || !unescape(line.substr(0, tab), rename.oldPath) ||
          !unescape(line.substr(tab + 1), rename.newPath))
        return false;
      batch.renames.push_back(std::move(rename));
    }
    // Taken before the "end" line is read, so it covers the head and the rename lines, the same
    // bytes encodeJournal hashes.
    const std::string_view record = start.substr(0, start.size() - rest_.size());
    return nextLine(line) && line == "end " + hex(checksum(record), 16);
  }

 private:
  bool nextLine(std::string_view& line) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return true;
  }
  static bool parseHead(std::string_view head, JournalBatch& batch, std::size_t& count) {
    // For "1700000000 smart 2" the spaces are at 10 and 16, so the kind is the 5 characters from
    // 11 on.
    const std::size_t first = head.find(' ');
    const std::size_t second = head.find(' ', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    long long time = 0;
    const std::string_view timeText = head.substr(0, first);
    if (std::from_chars(timeText.data(), timeText.data() + timeText.size(), time).ptr !=
        timeText.data() + timeText.size())
      return false;
    batch.time = static_cast<std::time_t>(time);
    const std::string_view kind = head.substr(first + 1, second - first - 1);
    bool known = false;
    for (int k = 0; k < 3; ++k) {
      if (kind == kKindWords[k]) {
        batch.kind = static_cast<RenameKind>(k);
        known = true;
      }
    }
    const std::string_view countText = head.substr(second + 1);
    return known && !countText.empty() &&
           std::from_chars(countText.data(), countText.data() + countText.size(), count).ptr ==
               countText.data() + countText.size();
  }

  std::string_view& rest_;
};

// Skips to the start of the next record, past a damaged one.
void skipToNextRecord(std::string_view& rest) {
  // The leading line break makes the search pass over a record that starts right here, so
  // decodeJournal always moves forward. Paths cannot contain the pattern, as their line breaks are
  // escaped.
  const std::size_t next = rest.find("\nbatch ");
  rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
}

void makeFolders(FileSystem& files, const std::string& folder) {
  if (folder.empty() || files.isFolder(folder)) return;
  // Parents come first; the recursion stops at a folder that exists or at an empty path. New
  // folders are open to their owner only.
  makeFolders(files, parentFolder(folder));
  files.createFolder(folder, 0700);
}

}  // namespace

std::string encodeJournal(const std::vector<JournalBatch>& batches) {
  std::string out(kHeader);
  for (const JournalBatch& batch : batches) {
    // Marks where this record begins, so that its checksum leaves out the header and earlier
    // batches.
    const std::size_t start = out.size();
    out += "batch " + std::to_string(static_cast<long long>(batch.time)) + " " +
           std::string(kKindWords[static_cast<int>(batch.kind)]) + " " + std::to_string(batch.renames.size()) + "\n";
    for (const JournalRename& rename : batch.renames) {
      appendEscaped(out, rename.oldPath);
      out += '\t';
      appendEscaped(out, rename.newPath);
      out += '\n';
    }
    out += "end " + hex(checksum(std::string_view(out).substr(start)), 16) + "\n";
  }
  return out;
}

std::vector<JournalBatch> decodeJournal(std::string_view bytes, bool& damaged) {
  damaged = false;
  std::vector<JournalBatch> batches;
  // An empty file counts as a journal without batches, not as a damaged one.
  if (bytes.empty()) return batches;
  if (!bytes.starts_with(kHeader)) {
    damaged = true;
    // Drops the unknown first line. Without any line break, npos + 1 wraps to 0 and nothing is
    // dropped; the skip below then empties the view.
    bytes = bytes.substr(std::min(bytes.size(), bytes.find('\n') + 1));
    if (!bytes.starts_with("batch ")) skipToNextRecord(bytes);
  } else {
    bytes.remove_prefix(kHeader.size());
  }
  while (!bytes.empty()) {
    JournalBatch batch;
    // Reads through a copy, so that a failed record leaves `bytes` at its start for the skip.
    std::string_view rest = bytes;
    if (RecordReader(rest).read(batch)) {
      batches.push_back(std::move(batch));
      bytes = rest;
    } else {
      damaged = true;
      skipToNextRecord(bytes);
    }
  }
  return batches;
}

JournalContents RenameJournal::read() {
  JournalContents contents;
  FileBytes bytes;
  try {
    bytes = files_.readRegularFile(path_);
  } catch (const Failure& failure) {
    // No journal yet, or not even its folder.
    if (failure.error() == ENOENT || failure.error() == ENOTDIR) return contents;
    contents.problems.push_back(utf8ToCp1251("Не удалось прочитать журнал переименований: ") + failure.text());
    // The old journal may still be whole, so append must not replace it.
    contents.writable = false;
    return contents;
  }
  bool damaged = false;
  contents.batches = decodeJournal(bytes.view(), damaged);
  if (!damaged) return contents;
  // The batches are already decoded, so they outlive the move; append then writes them into a
  // fresh file at the usual path.
  const std::string aside = setAside();
  contents.writable = !aside.empty();
  contents.problems.push_back(
      aside.empty()
          ? utf8ToCp1251("Журнал переименований поврежден и не может быть отложен: ") + fileNameToCp1251(path_)
          : utf8ToCp1251("Журнал переименований поврежден; он сохранен как ") + fileNameToCp1251(aside) +
                utf8ToCp1251(", целые записи из него сохранены (") + std::to_string(contents.batches.size()) + ")");
  return contents;
}

std::string RenameJournal::setAside() {
  // Tries ".damaged", then ".damaged-2" and so on up to 1000. Only a name already taken leads to
  // the next try; another error gives up at once.
  for (int number = 1; number <= kMaxSetAsideNames; ++number) {
    const std::string aside = path_ + ".damaged" + (number == 1 ? std::string() : "-" + std::to_string(number));
    try {
      files_.renameNoReplace(path_, aside);
      return aside;
    } catch (const Failure& failure) {
      if (failure.error() != EEXIST) return {};
    }
  }
  return {};
}

std::vector<std::string> RenameJournal::append(RenameKind kind, std::vector<JournalRename> renames) {
  JournalContents contents = read();
  if (!contents.writable) return contents.problems;
  contents.batches.push_back({clock_.now(), kind, std::move(renames)});
  // With 101 batches the first, the oldest, is erased.
  if (contents.batches.size() > kMaxBatches)
    contents.batches.erase(
        contents.batches.begin(),
        contents.batches.begin() + static_cast<std::ptrdiff_t>(contents.batches.size() - kMaxBatches));
  try {
    write(contents.batches);
  } catch (const Failure& failure) {
    contents.problems.push_back(utf8ToCp1251("Не удалось записать журнал переименований: ") + failure.text());
  }
  return contents.problems;
}

void RenameJournal::write(const std::vector<JournalBatch>& batches) {
  // On a first run the folder may not exist yet, and the file cannot be created without it.
  makeFolders(files_, parentFolder(path_));
  const std::string bytes = encodeJournal(batches);
  files_.replaceFile(path_, [&bytes](const PieceWriter& put) { put(bytes); });
}

std::string RenameJournal::defaultPath() {
  return xdgBaseFolder("XDG_STATE_HOME", ".local/state") + "/melvorin/rename-journal";
}

}  // namespace melvorin
