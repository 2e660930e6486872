/*
 * Supplies two sets of starting values for the settings record: a fresh record with its texts
 * filled in, and an in-place reset that overwrites chosen fields of a live one, some with other
 * values than the fresh record has.
 */
#include "store/program_settings.h"

#include "platform/cp1251.h"

namespace melvorin {

// Fields not named here keep the initialisers of ProgramSettings; the texts set here need the home
// folder or a conversion to Windows-1251.
ProgramSettings defaultSettings(const std::string& homeFolder) {
  ProgramSettings settings;
  settings.excelExtraLine = utf8ToCp1251("Вся ЖИЗНЬ -- Праздник!");
  settings.complexRenameOwnText = utf8ToCp1251("Напишите, что хотите!!!");
  settings.copyTargetFolder = homeFolder + "/";
  settings.duplicatesTargetFolder = homeFolder + utf8ToCp1251("/Новое");
  settings.songbookCaption = utf8ToCp1251("Песенник");
  settings.songbookOtherHeading = utf8ToCp1251("Разное");
  return settings;
}

void restoreDefaults(ProgramSettings& settings, const std::string& homeFolder) {
  ProgramSettings& s = settings;
  s.manyFilesScan = false;
  s.textAddDateTime = s.textAddCaption = true;
  s.excelRowNumbers = s.excelHeaderTextColour = s.excelWidestLineWidths = s.excelColumnTitles = true;
  s.excelItalicNumbers = s.excelTableTextColour = s.excelHeaderBorderColour = s.excelTableBorders = true;
  s.excelAddDateTime = true;
  s.excelUseList1 = false;
  s.excelUseList2 = true;
  s.excelAddLine = false;
  s.renameErrorMessages = true;
  s.renamePreview = true;
  s.complexRenameParts = {false, true, false, false, false, false, false, false};
  s.complexRenameDate = s.complexRenameTime = false;
  s.complexRenameDateAndTime = true;
  s.showHints = s.excelHeaderFill = s.excelTableFill = true;
  s.complexRenameWhichFiles = 0;
  // Differs from a fresh record, where this index is 14; likewise headerRewriteWhichFiles starts
  // at 0 but becomes 1 here.
  s.complexRenameListIndex = 16;
  s.complexRenameSeparatorIndex = 5;
  s.headerRewriteWhichFiles = 1;
  s.textCaptionIndex = s.excelList1Index = s.excelList2Index = -1;
  s.columnWidthMode = 2;
  s.excelBorderKind = 2;
  s.excelDateTimeKind = 0;
  const std::array<std::int32_t, 7> narrow = {60, 60, 75, 60, 60, 60, 60};
  // Entries 0 to 6 are reset; entries 7 to 9 of the ten keep what they held.
  for (std::size_t c = 0; c < narrow.size(); ++c) s.storedColumnWidths[c] = narrow[c];
  s.complexRenameOwnText = utf8ToCp1251("Напишите здесь чего-нибудь");
  s.excelExtraLine = utf8ToCp1251("Всем ПрИвЕтИк!");
  s.lastScanFolder = homeFolder + "/";
}

}  // namespace melvorin
