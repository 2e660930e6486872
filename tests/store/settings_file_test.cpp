/*
 * Pins down the binary settings record byte by byte and field by field. encodeSettings writes a
 * signature byte, fields at fixed offsets up to byte 106, and then texts with a four-byte length
 * before each, mixed with further fields whose places depend on those lengths. decodeSettings
 * fills a ProgramSettings that the caller has already given values and reports how the reading
 * ended, so a test starts from known settings and can see which fields were left alone. Several
 * offsets behind the texts are worked out from the end of the record.
 */
#include "store/settings_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp1251.h"

namespace melvorin {
namespace {

using namespace std::string_literals;

const std::string kHome = "/home/user";

// Every field away from its default, within the ranges the dialogs allow.
ProgramSettings changedSettings() {
  ProgramSettings s = defaultSettings(kHome);
  s.gridHintCount = -0x0102030405060708;
  s.manyFilesScan = s.textAddDateTime = s.textAddCaption = true;
  s.updateKeepMissing = true;
  s.textCaptionIndex = 7;
  s.excelRowNumbers = s.excelHeaderTextColour = s.excelWidestLineWidths = s.excelColumnTitles = false;
  s.excelItalicNumbers = s.excelTableTextColour = s.excelHeaderBorderColour = s.excelTableBorders = false;
  s.excelAddDateTime = s.excelUseList2 = s.excelHeaderFill = s.excelTableFill = false;
  s.excelUseList1 = s.excelAddLine = true;
  s.excelBorderKind = 1;
  s.excelDateTimeKind = 2;
  s.excelList1Index = 30;
  s.excelList2Index = 8;
  s.excelExtraLine = utf8ToCp1251("Строка");
  s.renameErrorMessages = s.showHints = false;
  s.columnWidthMode = 1;
  s.complexRenameParts = {true, false, true, true, false, false, true, true};
  s.complexRenameDate = s.complexRenameTime = true;
  s.complexRenameDateAndTime = false;
  s.complexRenameWhichFiles = 1;
  s.complexRenameListIndex = 29;
  s.complexRenameSeparatorIndex = 7;
  s.complexRenameOwnText = "";
  s.headerRewriteWhichFiles = 1;
  s.smartRenameCondition = 2;
  s.smartRenameMatchCase = s.copyMatchCase = true;
  s.copyRepeatInFolderName = s.copyRescanAfter = false;
  s.copyTargetFolder = "/a/";
  // 500 bytes is the longest text the format holds, so this case at the limit must be neither cut
  // nor refused; 0xFF is the highest byte value.
  s.duplicatesTargetFolder = std::string(500, '\xFF');
  s.storedColumnWidths = {1, -2, 300, 4, 5, 6, 7, 8, 9, 0x7FFFFFFF};
  s.lastScanFolder = "/music/";
  s.lastShutdownTime = 46000.5;
  s.runTimeTotal = 1.25;
  s.songbookOrder = s.songbookAlphabets = s.songbookNumbers = 1;
  s.songbookColumns = 2;
  s.songbookPaper = 2;
  s.songbookFontSize = 14;
  s.songbookMargin = 25;
  s.songbookCaption = utf8ToCp1251("Книга песен");
  s.songbookOtherHeading = "";
  s.renamePreview = false;
  return s;
}

// The fields after the song book's: the rename preview flag closes the record.
constexpr std::size_t kAfterSongbookSize = 1;

// The song book's fields before them: five radio indexes, the font size, the margin and two texts.
std::size_t songbookTailSize(const ProgramSettings& s) {
  // Each text has a four-byte length before it. With the default texts of 8 and 6 bytes the sum is
  // 5 + 8 + 12 + 10 = 35.
  return 5 + 4 + 4 + (4 + s.songbookCaption.size()) + (4 + s.songbookOtherHeading.size());
}

std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::int32_t value;
  // memcpy works at any offset, and the field at 42, for one, is not on a four-byte boundary. The
  // value is taken in the machine's own byte order.
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

void putInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

TEST(SettingsFile, DefaultsAtTheirOffsets) {
  const ProgramSettings defaults = defaultSettings(kHome);
  const std::string bytes = encodeSettings(defaults);

  const std::size_t ownText = defaults.complexRenameOwnText.size();
  const std::size_t extraLine = defaults.excelExtraLine.size();
  const std::size_t songbook = songbookTailSize(defaults);
  // In order after the fixed 106 bytes: two texts with their lengths, the empty last scan folder
  // (4), two doubles (8 + 8), the smart rename condition (4), four flags (4), the two folders
  // built from home, the update flag (1) and the tail.
  ASSERT_EQ(bytes.size(), 106 + (4 + ownText) + (4 + extraLine) + 4 + 8 + 8 + 4 + 4 + (4 + kHome.size() + 1) +
                              (4 + kHome.size() + 6) + 1 + songbook + kAfterSongbookSize);
  // The length is given because the literal holds zero bytes; a string_view made from the bare
  // literal would end after the first byte.
  EXPECT_EQ(std::string_view(bytes).substr(0, 9), std::string_view("\xFA\0\0\0\0\0\0\0\0", 9));
  const std::vector<std::pair<std::size_t, unsigned char>> singleBytes = {
      {9, 0},  {12, 1}, {21, 0},   {22, 1}, {24, 1}, {25, 0}, {32, 0}, {35, 1},
      {38, 1}, {39, 1}, {40, 255}, {41, 0}, {50, 0}, {63, 2}, {64, 2}, {65, 0}};
  // char may be signed, and the 255 at offset 40 would then compare as -1.
  for (const auto& [offset, value] : singleBytes) EXPECT_EQ(static_cast<unsigned char>(bytes[offset]), value) << offset;
  EXPECT_EQ(int32At(bytes, 42), 14);
  EXPECT_EQ(int32At(bytes, 46), 5);
  EXPECT_EQ(int32At(bytes, 51), -1);
  EXPECT_EQ(int32At(bytes, 59), -1);
  EXPECT_EQ(int32At(bytes, 66), 0);
  EXPECT_EQ(static_cast<std::size_t>(int32At(bytes, 106)), ownText);
  EXPECT_EQ(bytes.substr(110, ownText), defaults.complexRenameOwnText);
  // The start of the song book's fields. The byte just before is the update flag, and the
  // duplicates folder ends just before that, so both are found from the back.
  const std::size_t end = bytes.size() - songbook - kAfterSongbookSize;
  EXPECT_EQ(bytes.substr(end - 1 - kHome.size() - 6, kHome.size() + 6), kHome + utf8ToCp1251("/Новое"));
  EXPECT_EQ(bytes[end - 1], '\0') << "updateKeepMissing";
  // The first 17 bytes are five indexes, the font size 10, the margin 15 and the caption's length
  // 8; their number is passed because of the zeros among them. The last byte is the rename preview
  // flag.
  EXPECT_EQ(bytes.substr(end), std::string("\0\0\0\1\0\x0A\0\0\0\x0F\0\0\0\x08\0\0\0", 17) + utf8ToCp1251("Песенник") +
                                   std::string("\x06\0\0\0", 4) + utf8ToCp1251("Разное") + "\x01");
}

// A record whose neighbouring fields differ, so that two fields swapped in the layout change the bytes.
ProgramSettings goldenSettings() {
  ProgramSettings s;
  // Eight different bytes, so the golden record also fixes the byte order: the lowest, 08, comes
  // first in the file.
  s.gridHintCount = 0x0102030405060708;
  s.manyFilesScan = true;
  s.textAddDateTime = false;
  s.textAddCaption = true;
  s.excelRowNumbers = true;
  s.excelHeaderTextColour = false;
  s.excelWidestLineWidths = false;
  s.excelColumnTitles = true;
  s.excelItalicNumbers = false;
  s.excelTableTextColour = true;
  s.excelHeaderBorderColour = true;
  s.excelTableBorders = true;
  s.excelAddDateTime = false;
  s.excelUseList1 = false;
  s.excelUseList2 = false;
  s.excelAddLine = true;
  s.renameErrorMessages = false;
  s.complexRenameParts = {true, true, false, true, false, false, false, true};
  s.complexRenameDate = true;
  s.complexRenameTime = false;
  s.complexRenameDateAndTime = false;
  s.showHints = true;
  s.excelHeaderFill = false;
  s.excelTableFill = true;
  s.complexRenameWhichFiles = 1;
  s.complexRenameListIndex = 29;
  s.complexRenameSeparatorIndex = 6;
  s.headerRewriteWhichFiles = 0;
  s.textCaptionIndex = 3;
  s.excelList1Index = 27;
  s.excelList2Index = 8;
  s.columnWidthMode = 1;
  s.excelBorderKind = 0;
  s.excelDateTimeKind = 2;
  s.storedColumnWidths = {-2, 17, 300, 4096, 5, 66, 777, 8, 99, 0x12345678};
  s.complexRenameOwnText = "own";
  s.excelExtraLine = utf8ToCp1251("Строка");
  s.lastScanFolder = "/music/";
  // 46000.5 and 1.25 have exact binary forms, so their eight bytes can be written by hand and
  // compare equal after reading.
  s.lastShutdownTime = 46000.5;
  s.runTimeTotal = 1.25;
  s.smartRenameCondition = 2;
  s.smartRenameMatchCase = true;
  s.copyMatchCase = false;
  s.copyRepeatInFolderName = false;
  s.copyRescanAfter = true;
  s.copyTargetFolder = "/copies/";
  s.duplicatesTargetFolder = "/d";
  s.updateKeepMissing = true;
  s.songbookOrder = 1;
  s.songbookAlphabets = 0;
  s.songbookNumbers = 1;
  s.songbookColumns = 2;
  s.songbookPaper = 1;
  // The bytes of this number and of the margin all differ, which shows a swap of the two fields or
  // of their bytes. Reading has to return both unchanged: they are not brought into a range as the
  // indexes are.
  s.songbookFontSize = 0x0B0A0908;
  s.songbookMargin = 0x0F0E0D0C;
  s.songbookCaption = "cap";
  s.songbookOtherHeading = "misc";
  s.renamePreview = false;
  return s;
}

// The same record as the file holds it, written out by hand from the layout.
const std::string kGoldenBytes =
    "\xFA"
    "\x08\x07\x06\x05\x04\x03\x02\x01"  // 1: gridHintCount
    "\x01\x00\x01"                      // 9: manyFilesScan, textAddDateTime, textAddCaption
    "\x01\x00\x00\x01\x00\x01\x01\x01"  // 12: excelRowNumbers .. excelTableBorders
    "\x00\x00\x00\x01"                  // 20: excelAddDateTime, excelUseList1, excelUseList2, excelAddLine
    "\x00"                              // 24: renameErrorMessages
    "\x01\x01\x00\x01\x00\x00\x00\x01"  // 25: complexRenameParts
    "\x01\x00\x00"                      // 33: complexRenameDate, complexRenameTime, complexRenameDateAndTime
    "\x01\x00\x01"                      // 36: showHints, excelHeaderFill, excelTableFill
    "\x01\xFF"                          // 39: reserved
    "\x01"                              // 41: complexRenameWhichFiles
    "\x1D\x00\x00\x00"                  // 42: complexRenameListIndex
    "\x06\x00\x00\x00"                  // 46: complexRenameSeparatorIndex
    "\x00"                              // 50: headerRewriteWhichFiles
    "\x03\x00\x00\x00"                  // 51: textCaptionIndex
    "\x1B\x00\x00\x00"                  // 55: excelList1Index
    "\x08\x00\x00\x00"                  // 59: excelList2Index
    "\x01\x00\x02"                      // 63: columnWidthMode, excelBorderKind, excelDateTimeKind
    "\xFE\xFF\xFF\xFF\x11\x00\x00\x00\x2C\x01\x00\x00\x00\x10\x00\x00\x05\x00\x00\x00"  // 66: widths 0 to 4
    "\x42\x00\x00\x00\x09\x03\x00\x00\x08\x00\x00\x00\x63\x00\x00\x00\x78\x56\x34\x12"  // 86: widths 5 to 9
    "\x03\x00\x00\x00own"                                                               // 106: complexRenameOwnText
    "\x06\x00\x00\x00\xD1\xF2\xF0\xEE\xEA\xE0"                                          // excelExtraLine
    "\x07\x00\x00\x00/music/"                                                           // lastScanFolder
    "\x00\x00\x00\x00\x10\x76\xE6\x40"                                                  // lastShutdownTime
    "\x00\x00\x00\x00\x00\x00\xF4\x3F"                                                  // runTimeTotal
    "\x02\x00\x00\x00"                                                                  // smartRenameCondition
    "\x01\x00\x00\x01"          // smartRenameMatchCase, copyMatchCase, copyRepeatInFolderName, copyRescanAfter
    "\x08\x00\x00\x00/copies/"  // copyTargetFolder
    "\x02\x00\x00\x00/d"        // duplicatesTargetFolder
    "\x01"                      // updateKeepMissing
    "\x01\x00\x01\x02\x01"      // songbookOrder, songbookAlphabets, songbookNumbers, songbookColumns, songbookPaper
    "\x08\x09\x0A\x0B"          // songbookFontSize
    "\x0C\x0D\x0E\x0F"          // songbookMargin
    "\x03\x00\x00\x00"          // songbookCaption
    "cap"
    "\x04\x00\x00\x00"  // songbookOtherHeading
    "misc"
    "\x00"s;  // renamePreview

TEST(SettingsFile, GoldenRecordWritesAndReadsTheseBytes) {
  // Writing and reading are each checked against the hand-written bytes. A round trip alone would
  // still pass if both sides made the same mistake, such as two fields swapped.
  EXPECT_EQ(encodeSettings(goldenSettings()), kGoldenBytes);
  ProgramSettings read = defaultSettings(kHome);
  ASSERT_EQ(decodeSettings(kGoldenBytes, read), SettingsDecodeResult::Ok);
  EXPECT_EQ(read, goldenSettings());
}

TEST(SettingsFile, RoundTripsEveryField) {
  const ProgramSettings changed = changedSettings();
  ProgramSettings read = defaultSettings(kHome);
  EXPECT_EQ(decodeSettings(encodeSettings(changed), read), SettingsDecodeResult::Ok);
  EXPECT_EQ(read, changed);
}

TEST(SettingsFile, EveryShortenedFileEndsEarlyAndKeepsWhatWasRead) {
  const ProgramSettings changed = changedSettings();
  const std::string full = encodeSettings(changed);
  // Where an older version of the program ended its files, a file is whole.
  const std::size_t beforePreview = full.size() - kAfterSongbookSize;
  const std::size_t beforeSongbook = beforePreview - songbookTailSize(changed);
  for (std::size_t length = 0; length < full.size(); ++length) {
    // These three lengths are whole files of earlier layouts: without the preview flag, without
    // the song book as well, and without the update flag before it.
    if (length == beforePreview || length == beforeSongbook || length + 1 == beforeSongbook) continue;
    ProgramSettings read = defaultSettings(kHome);
    ASSERT_EQ(decodeSettings(std::string_view(full).substr(0, length), read), SettingsDecodeResult::EndedEarly)
        << length;
    // Length 0 has no signature and length 1 has nothing else, so no field can have changed. An
    // empty file counts as ended early, not as one with a wrong signature.
    if (length <= 1) {
      EXPECT_EQ(read, defaultSettings(kHome));
    }
    // Ten bytes are the signature, the eight of gridHintCount and the flag at offset 9; the flag
    // at offset 10 is the first one missing and keeps its default.
    if (length == 10) {
      EXPECT_EQ(read.gridHintCount, changed.gridHintCount);
      EXPECT_TRUE(read.manyFilesScan);
      EXPECT_FALSE(read.textAddDateTime);
    }
  }
}

TEST(SettingsFile, AFileOfAnOlderVersionLoadsWholeWithTheLaterFieldsAtTheirValues) {
  const std::size_t songbook = songbookTailSize(goldenSettings());
  // Written before the rename preview existed: it ends after the song book's fields; before the song book
  // existed, after the update option; before the update option existed, after the duplicate-search folder.
  const std::string beforePreview = kGoldenBytes.substr(0, kGoldenBytes.size() - kAfterSongbookSize);
  const std::string beforeSongbook = beforePreview.substr(0, beforePreview.size() - songbook);
  const std::string beforeUpdate = beforeSongbook.substr(0, beforeSongbook.size() - 1);
  // A field that the file lacks keeps the value the caller had, which need not be the default. One
  // value alone could agree with the default by chance, so both are tried.
  for (const bool current : {false, true}) {
    ProgramSettings read = defaultSettings(kHome);
    read.renamePreview = current;
    ASSERT_EQ(decodeSettings(beforePreview, read), SettingsDecodeResult::Ok);
    ProgramSettings expected = goldenSettings();
    expected.renamePreview = current;
    EXPECT_EQ(read, expected);

    read = defaultSettings(kHome);
    read.updateKeepMissing = current;
    ASSERT_EQ(decodeSettings(beforeUpdate, read), SettingsDecodeResult::Ok);
    expected.updateKeepMissing = current;
    const ProgramSettings defaults = defaultSettings(kHome);
    // read was set back to the defaults, and this shorter file also lacks the song book and the
    // preview flag, so these expectations go back to the defaults as well.
    expected.renamePreview = defaults.renamePreview;
    expected.songbookOrder = defaults.songbookOrder;
    expected.songbookAlphabets = defaults.songbookAlphabets;
    expected.songbookNumbers = defaults.songbookNumbers;
    expected.songbookColumns = defaults.songbookColumns;
    expected.songbookPaper = defaults.songbookPaper;
    expected.songbookFontSize = defaults.songbookFontSize;
    expected.songbookMargin = defaults.songbookMargin;
    expected.songbookCaption = defaults.songbookCaption;
    expected.songbookOtherHeading = defaults.songbookOtherHeading;
    EXPECT_EQ(read, expected);
    read = defaultSettings(kHome);
    ASSERT_EQ(decodeSettings(beforeSongbook, read), SettingsDecodeResult::Ok);
    expected.updateKeepMissing = true;
    EXPECT_EQ(read, expected);
  }
}

TEST(SettingsFile, AWrongSignatureAppliesNothing) {
  std::string bytes = encodeSettings(changedSettings());
  bytes[0] = '\xF9';
  ProgramSettings read = defaultSettings(kHome);
  EXPECT_EQ(decodeSettings(bytes, read), SettingsDecodeResult::WrongSignature);
  EXPECT_EQ(read, defaultSettings(kHome));
}

TEST(SettingsFile, OutOfRangeIndexesTakeTheLastItemOrNoItem) {
  const std::string good = encodeSettings(defaultSettings(kHome));
  const std::size_t songbookOffset = good.size() - kAfterSongbookSize - songbookTailSize(defaultSettings(kHome));
  // Steps back from the song book over the update flag (1), the duplicates folder (4 + 16), the
  // copy folder (4 + 11), four flags and the condition itself: 1 + 20 + 15 + 4 + 4 = 44 bytes for
  // this home.
  const std::size_t smartRenameOffset = songbookOffset - 1 - (4 + kHome.size() + 1) - (4 + kHome.size() + 6) - 4 - 4;

  struct Case {
    std::size_t offset;
    int width;
    std::int32_t stored;
    // Exactly one of the two member pointers is set in each case, to match the width of the stored
    // field; the check below reads through that one.
    std::int32_t ProgramSettings::*fourByteField;
    std::uint8_t ProgramSettings::*oneByteField;
    std::int32_t expected;
  };
  // One-byte choices above their range take the last item: 200 becomes 1 where there are two items
  // and 2 where there are three. List indexes out of range become -1, no item: the rename list
  // keeps 29 but not 30. The smart rename condition has four bytes, yet goes to its last item, 2,
  // when too high and to -1 when negative.
  const std::vector<Case> cases = {
      {41, 1, 200, nullptr, &ProgramSettings::complexRenameWhichFiles, 1},
      {50, 1, 200, nullptr, &ProgramSettings::headerRewriteWhichFiles, 1},
      {63, 1, 200, nullptr, &ProgramSettings::columnWidthMode, 2},
      {64, 1, 255, nullptr, &ProgramSettings::excelBorderKind, 2},
      {65, 1, 3, nullptr, &ProgramSettings::excelDateTimeKind, 2},
      {42, 4, 29, &ProgramSettings::complexRenameListIndex, nullptr, 29},
      {42, 4, 30, &ProgramSettings::complexRenameListIndex, nullptr, -1},
      {46, 4, 8, &ProgramSettings::complexRenameSeparatorIndex, nullptr, -1},
      {46, 4, -7, &ProgramSettings::complexRenameSeparatorIndex, nullptr, -1},
      {51, 4, 8, &ProgramSettings::textCaptionIndex, nullptr, -1},
      {55, 4, 30, &ProgramSettings::excelList1Index, nullptr, 30},
      {55, 4, 31, &ProgramSettings::excelList1Index, nullptr, -1},
      {59, 4, 9, &ProgramSettings::excelList2Index, nullptr, -1},
      {smartRenameOffset, 4, 200, &ProgramSettings::smartRenameCondition, nullptr, 2},
      {smartRenameOffset, 4, -5, &ProgramSettings::smartRenameCondition, nullptr, -1},
      {songbookOffset, 1, 9, nullptr, &ProgramSettings::songbookOrder, 1},
      {songbookOffset + 3, 1, 200, nullptr, &ProgramSettings::songbookColumns, 2},
      {songbookOffset + 4, 1, 3, nullptr, &ProgramSettings::songbookPaper, 2},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.width == 1)
      bytes[c.offset] = static_cast<char>(c.stored);
    else
      putInt32(bytes, c.offset, c.stored);
    ProgramSettings read = changedSettings();
    ASSERT_EQ(decodeSettings(bytes, read), SettingsDecodeResult::Ok) << c.offset;
    EXPECT_EQ(c.fourByteField ? read.*c.fourByteField : read.*c.oneByteField, c.expected)
        << c.offset << " " << c.stored;
  }
}

TEST(SettingsFile, AnyNonZeroFlagByteIsOn) {
  std::string bytes = encodeSettings(defaultSettings(kHome));
  // Only the high bit is set, so neither a comparison with 1 nor a look at the lowest bit would
  // see this flag as on.
  bytes[9] = '\x80';
  ProgramSettings read = defaultSettings(kHome);
  ASSERT_EQ(decodeSettings(bytes, read), SettingsDecodeResult::Ok);
  EXPECT_TRUE(read.manyFilesScan);
}

TEST(SettingsFile, TextLengthsOutsideTheFormatAreDamage) {
  const ProgramSettings changed = changedSettings();
  const std::size_t extraLineOffset = 106 + 4 + changed.complexRenameOwnText.size();
  // Just below 0, just above 500, and the largest 32-bit value. In the 501 case the record still
  // has that many bytes left, and the answer is damage all the same: the length is checked against
  // the format, not just against the end of the file.
  for (const std::int32_t length : {-1, 501, 0x7FFFFFFF}) {
    std::string bytes = encodeSettings(changed);
    putInt32(bytes, extraLineOffset, length);
    ProgramSettings read = defaultSettings(kHome);
    EXPECT_EQ(decodeSettings(bytes, read), SettingsDecodeResult::Damaged) << length;
    // Reading applies fields as it goes: the widths at 66 to 105 come before the bad length and
    // are kept, while the fields from it on stay as the caller had them.
    EXPECT_EQ(read.storedColumnWidths, changed.storedColumnWidths) << "read before the damage";
    EXPECT_EQ(read.excelExtraLine, defaultSettings(kHome).excelExtraLine) << "not read";
    EXPECT_EQ(read.lastScanFolder, defaultSettings(kHome).lastScanFolder) << "after the damage";
  }
}

TEST(SettingsFile, TextsLongerThanTheFormatAreCut) {
  ProgramSettings settings = defaultSettings(kHome);
  // 550 bytes are cut to the first 500, that is 450 a and 50 b, so the end of the text is what
  // goes. The copy folder, read later, would come out wrong if the stored length did not match the
  // cut text.
  settings.lastScanFolder = std::string(450, 'a') + std::string(100, 'b');
  ProgramSettings read = defaultSettings(kHome);
  ASSERT_EQ(decodeSettings(encodeSettings(settings), read), SettingsDecodeResult::Ok);
  EXPECT_EQ(read.lastScanFolder, std::string(450, 'a') + std::string(50, 'b'));
  EXPECT_EQ(read.copyTargetFolder, settings.copyTargetFolder);
}

}  // namespace
}  // namespace melvorin
