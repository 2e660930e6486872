#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace melvorin {

// Every persisted option of the program, one field per dialog control. Texts are Windows-1251.
// Indexes of radio groups and combo boxes count from 0; a combo-box index of -1 chooses no item.
struct ProgramSettings {
  std::int64_t gridHintCount = 0;
  bool manyFilesScan = false;
  // The update of a list keeps, marked, the rows whose file is gone.
  bool updateKeepMissing = false;

  // Text format dialog.
  bool textAddDateTime = false;
  bool textAddCaption = false;
  std::int32_t textCaptionIndex = -1;

  // Excel export.
  bool excelRowNumbers = true;
  bool excelHeaderTextColour = true;
  bool excelWidestLineWidths = true;
  bool excelColumnTitles = true;
  bool excelItalicNumbers = true;
  bool excelTableTextColour = true;
  bool excelHeaderBorderColour = true;
  bool excelTableBorders = true;
  bool excelAddDateTime = true;
  bool excelUseList1 = false;
  bool excelUseList2 = true;
  bool excelAddLine = false;
  bool excelHeaderFill = true;
  bool excelTableFill = true;
  std::uint8_t excelBorderKind = 2;
  std::uint8_t excelDateTimeKind = 0;
  std::int32_t excelList1Index = -1;
  std::int32_t excelList2Index = -1;
  std::string excelExtraLine;

  bool renameErrorMessages = true;
  bool showHints = true;
  std::uint8_t columnWidthMode = 2;

  // Complex rename.
  std::array<bool, 8> complexRenameParts{};
  bool complexRenameDate = false;
  bool complexRenameTime = false;
  bool complexRenameDateAndTime = true;
  std::uint8_t complexRenameWhichFiles = 0;
  std::int32_t complexRenameListIndex = 14;
  std::int32_t complexRenameSeparatorIndex = 5;
  std::string complexRenameOwnText;

  std::uint8_t headerRewriteWhichFiles = 0;

  std::int32_t smartRenameCondition = 0;
  bool smartRenameMatchCase = false;

  bool copyMatchCase = false;
  bool copyRepeatInFolderName = true;
  bool copyRescanAfter = true;
  std::string copyTargetFolder;
  std::string duplicatesTargetFolder;

  // Song book dialog: radio-group indexes for the order (performer, title), the alphabets (Latin first,
  // Cyrillic first), the numbers (row, file name), the columns (1, 2, 3) and the paper (A4, A5, Letter).
  std::uint8_t songbookOrder = 0;
  std::uint8_t songbookAlphabets = 0;
  std::uint8_t songbookNumbers = 0;
  std::uint8_t songbookColumns = 1;
  std::uint8_t songbookPaper = 0;
  std::int32_t songbookFontSize = 10;  // points
  std::int32_t songbookMargin = 15;    // millimetres
  std::string songbookCaption;
  std::string songbookOtherHeading;

  // Every rename batch is shown in a preview before it runs.
  bool renamePreview = true;

  std::array<std::int32_t, 10> storedColumnWidths{};
  std::string lastScanFolder;
  double lastShutdownTime = 0;  // OLE automation date: days since 30.12.1899, local time
  double runTimeTotal = 0;      // days

  bool operator==(const ProgramSettings&) const = default;
};

// The built-in values, before any file is read. The two copy targets start in the user's home folder
// (Windows-1251 text, ending without a separator).
ProgramSettings defaultSettings(const std::string& homeFolder);

// "Restore defaults" of the general settings dialog: the values it sets across the whole program.
// The smart-rename, copy and duplicate-search settings are not touched.
void restoreDefaults(ProgramSettings& settings, const std::string& homeFolder);

}  // namespace melvorin
