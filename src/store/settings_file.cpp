/*
 * Turns a ProgramSettings record into the bytes of prop.dat and back. A single template,
 * transferFields, holds the field list, and encodeSettings and decodeSettings run it with a writer
 * or a reader offering the same calls, so both directions share one layout. The signature byte is
 * handled outside the template. The reader starts at Ok and keeps its first failure; from then on
 * its reads change nothing, so the field list needs no error checks of its own.
 */
#include "store/settings_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace melvorin {

namespace {

// Item counts of the dialogs' radio groups and combo-box lists that the file indexes.
constexpr int kColumnWidthModes = 3;
// Only the reader uses these counts, to bound an index; the writer ignores them. When a list grows
// its count must grow too, or a saved choice of a new item loads as another item or as none.
constexpr int kExcelBorderKinds = 3;
constexpr int kExcelDateTimeKinds = 3;
constexpr int kWhichFilesChoices = 2;  // all files, marked files only
constexpr int kSmartRenameConditions = 3;
constexpr int kTextCaptions = 8;
constexpr int kExcelList1Texts = 31;
constexpr int kExcelList2Texts = 9;
constexpr int kComplexRenameWords = 30;
constexpr int kComplexRenameSeparators = 8;
constexpr int kSongbookOrders = 2;
constexpr int kSongbookAlphabets = 2;
constexpr int kSongbookNumbers = 2;
constexpr int kSongbookColumns = 3;
constexpr int kSongbookPapers = 3;

// Written as placeholders and skipped on reading whatever they hold, so that the fields after them
// keep their offsets.
constexpr std::uint8_t kReservedByte1 = 1;
constexpr std::uint8_t kReservedByte2 = 255;

// The overloads mirror those of the reader, so the type of a field alone decides its size in both
// directions: a uint8_t radio index takes one byte, an int32_t one takes four.
class SettingsWriter {
 public:
  void byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  // The optional fields at the end are thus always written.
  bool moreFields() const { return true; }
  void flag(bool value) { byte(value ? 1 : 0); }
  void reserved(std::uint8_t value) { byte(value); }
  void radio(const std::uint8_t& index, int) { byte(index); }
  void radio(const std::int32_t& index, int) { littleEndian(static_cast<std::uint32_t>(index), 4); }
  void combo(const std::int32_t& index, int) { littleEndian(static_cast<std::uint32_t>(index), 4); }
  void integer(const std::int32_t& value) { littleEndian(static_cast<std::uint32_t>(value), 4); }
  void integer(const std::int64_t& value) { littleEndian(static_cast<std::uint64_t>(value), 8); }
  void real(const double& value) { littleEndian(std::bit_cast<std::uint64_t>(value), 8); }
  void text(const std::string& value) {
    // The prefix must be the length after the cut, since the reader rejects a larger one: a text
    // of 600 bytes is stored as the number 500 and its first 500 bytes.
    const std::size_t length = std::min(value.size(), kMaxSettingsTextLength);
    littleEndian(static_cast<std::uint32_t>(length), 4);
    out_.append(value, 0, length);
  }
  std::string take() { return std::move(out_); }

 private:
  // Shifts give the same order on any machine. In four bytes 258 becomes 02 01 00 00, and -1, made
  // unsigned by the caller, becomes FF FF FF FF.
  void littleEndian(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::string out_;
};

// Each field is stored as soon as it is read; after the first failure nothing more is read.
class SettingsReader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader. The view shrinks from the
  // front as fields are read.
  explicit SettingsReader(std::string_view bytes) : rest_(bytes) {}
  SettingsDecodeResult result() const { return result_; }
  // A file that ends where an older version of the program ended it is whole.
  bool moreFields() const { return result_ == SettingsDecodeResult::Ok && !rest_.empty(); }

  void flag(bool& value) {
    if (std::uint8_t b; byte(b)) value = b != 0;
  }
  void reserved(std::uint8_t) {
    std::uint8_t ignored;
    // The byte is still consumed, and its absence still counts as an early end.
    byte(ignored);
  }
  // Beyond the last item the group takes its last item.
  void radio(std::uint8_t& index, int items) {
    // With 3 items a stored 1 stays 1 and a stored 200 becomes 2.
    if (std::uint8_t b; byte(b)) index = static_cast<std::uint8_t>(std::min<int>(b, items - 1));
  }
  // A negative index chooses no item, as -1 does.
  void radio(std::int32_t& index, int items) {
    // With 3 items -5 becomes -1, 2 stays 2 and 9 becomes 2.
    if (std::int32_t v; read32(v)) index = std::clamp(v, -1, items - 1);
  }
  void combo(std::int32_t& index, int items) {
    // An index past the end is not moved to a neighbour: with 8 items 7 stays, while 8 and -3 both
    // become -1.
    if (std::int32_t v; read32(v)) index = v >= 0 && v < items ? v : -1;
  }
  void integer(std::int32_t& value) { read32(value); }
  void integer(std::int64_t& value) {
    if (std::uint64_t v; bytes(v, 8)) value = static_cast<std::int64_t>(v);
  }
  void real(double& value) {
    if (std::uint64_t v; bytes(v, 8)) value = std::bit_cast<double>(v);
  }
  void text(std::string& value) {
    std::int32_t length;
    if (!read32(length)) return;
    // The sign is tested first, because a negative length cast to size_t would be huge. A length
    // of 501 is damaged; a length of 20 with 5 bytes left passes here and ends early in take.
    // Either way the old text stays.
    if (length < 0 || static_cast<std::size_t>(length) > kMaxSettingsTextLength) {
      result_ = SettingsDecodeResult::Damaged;
      return;
    }
    if (!take(static_cast<std::size_t>(length))) return;
    value.assign(rest_.substr(0, static_cast<std::size_t>(length)));
    rest_.remove_prefix(static_cast<std::size_t>(length));
  }

 private:
  // Only checks; the caller removes the bytes. After a failure it refuses even when enough bytes
  // are left, so later fields cannot be filled from the wrong place.
  bool take(std::size_t count) {
    if (result_ != SettingsDecodeResult::Ok) return false;
    if (rest_.size() >= count) return true;
    result_ = SettingsDecodeResult::EndedEarly;
    return false;
  }
  bool bytes(std::uint64_t& value, int count) {
    if (!take(static_cast<std::size_t>(count))) return false;
    value = 0;
    // The cast to uint8_t keeps a byte such as 0x80 from being sign-extended over the higher bits
    // where char is signed, and the widening to 64 bits comes before the shift, which reaches 56.
    for (int i = 0; i < count; ++i) value |= std::uint64_t{static_cast<std::uint8_t>(rest_[i])} << (8 * i);
    rest_.remove_prefix(static_cast<std::size_t>(count));
    return true;
  }
  bool byte(std::uint8_t& value) {
    std::uint64_t v;
    if (!bytes(v, 1)) return false;
    value = static_cast<std::uint8_t>(v);
    return true;
  }
  bool read32(std::int32_t& value) {
    std::uint64_t v;
    if (!bytes(v, 4)) return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
  }

  std::string_view rest_;
  SettingsDecodeResult result_ = SettingsDecodeResult::Ok;
};

// Every field after the signature, in file order; the one description serves writing and reading.
template <class Codec, class Settings>
void transferFields(Codec& io, Settings& s) {
  // Order and width of these calls are the file format: moving, inserting or removing one shifts
  // every later field in existing files. A new field goes at the end, behind its own moreFields
  // test.
  io.integer(s.gridHintCount);
  io.flag(s.manyFilesScan);
  io.flag(s.textAddDateTime);
  io.flag(s.textAddCaption);
  io.flag(s.excelRowNumbers);
  io.flag(s.excelHeaderTextColour);
  io.flag(s.excelWidestLineWidths);
  io.flag(s.excelColumnTitles);
  io.flag(s.excelItalicNumbers);
  io.flag(s.excelTableTextColour);
  io.flag(s.excelHeaderBorderColour);
  io.flag(s.excelTableBorders);
  io.flag(s.excelAddDateTime);
  io.flag(s.excelUseList1);
  io.flag(s.excelUseList2);
  io.flag(s.excelAddLine);
  io.flag(s.renameErrorMessages);
  for (auto& part : s.complexRenameParts) io.flag(part);
  io.flag(s.complexRenameDate);
  io.flag(s.complexRenameTime);
  io.flag(s.complexRenameDateAndTime);
  io.flag(s.showHints);
  io.flag(s.excelHeaderFill);
  io.flag(s.excelTableFill);
  io.reserved(kReservedByte1);
  io.reserved(kReservedByte2);
  io.radio(s.complexRenameWhichFiles, kWhichFilesChoices);
  io.combo(s.complexRenameListIndex, kComplexRenameWords);
  io.combo(s.complexRenameSeparatorIndex, kComplexRenameSeparators);
  io.radio(s.headerRewriteWhichFiles, kWhichFilesChoices);
  io.combo(s.textCaptionIndex, kTextCaptions);
  io.combo(s.excelList1Index, kExcelList1Texts);
  io.combo(s.excelList2Index, kExcelList2Texts);
  io.radio(s.columnWidthMode, kColumnWidthModes);
  io.radio(s.excelBorderKind, kExcelBorderKinds);
  io.radio(s.excelDateTimeKind, kExcelDateTimeKinds);
  // No count is stored, so the number of elements is part of the layout, as it is for
  // complexRenameParts above.
  for (auto& width : s.storedColumnWidths) io.integer(width);
  io.text(s.complexRenameOwnText);
  io.text(s.excelExtraLine);
  io.text(s.lastScanFolder);
  io.real(s.lastShutdownTime);
  io.real(s.runTimeTotal);
  io.radio(s.smartRenameCondition, kSmartRenameConditions);
  io.flag(s.smartRenameMatchCase);
  io.flag(s.copyMatchCase);
  io.flag(s.copyRepeatInFolderName);
  io.flag(s.copyRescanAfter);
  io.text(s.copyTargetFolder);
  io.text(s.duplicatesTargetFolder);
  // Fields added since: each is optional, and the ones after a missing one keep their values.
  if (!io.moreFields()) return;
  io.flag(s.updateKeepMissing);
  // The songbook fields count as one group: a file that ends right here is whole, one that ends
  // inside the group gives EndedEarly.
  if (!io.moreFields()) return;
  io.radio(s.songbookOrder, kSongbookOrders);
  io.radio(s.songbookAlphabets, kSongbookAlphabets);
  io.radio(s.songbookNumbers, kSongbookNumbers);
  io.radio(s.songbookColumns, kSongbookColumns);
  io.radio(s.songbookPaper, kSongbookPapers);
  io.integer(s.songbookFontSize);
  io.integer(s.songbookMargin);
  io.text(s.songbookCaption);
  io.text(s.songbookOtherHeading);
  // A failure inside the group also returns here, with the result kept.
  if (!io.moreFields()) return;
  io.flag(s.renamePreview);
}

}  // namespace

std::string encodeSettings(const ProgramSettings& settings) {
  SettingsWriter writer;
  writer.byte(kSettingsSignature);
  transferFields(writer, settings);
  return writer.take();
}

SettingsDecodeResult decodeSettings(std::string_view bytes, ProgramSettings& settings) {
  // Must come first, as front() on an empty view is undefined.
  if (bytes.empty()) return SettingsDecodeResult::EndedEarly;
  if (static_cast<std::uint8_t>(bytes.front()) != kSettingsSignature) return SettingsDecodeResult::WrongSignature;
  // A file of the signature alone passes to here and then fails at the first integer with
  // EndedEarly.
  SettingsReader reader(bytes.substr(1));
  transferFields(reader, settings);
  return reader.result();
}

}  // namespace melvorin
