#include "scan/extractor.h"

namespace melvorin {

ExtractedTexts extractTexts(std::string_view head) {
  (void)head;
  return {};
}

SongRow buildRow(std::string_view folder, const DirectoryEntry& entry, std::string_view head,
                 const DateTimeTexts& dateTimeTexts) {
  ExtractedTexts texts = extractTexts(head);
  SongRow row;
  row.cells[kFileNameColumn] = entry.name;
  row.cells[kFolderColumn] = std::string(folder) + "/";
  row.cells[kTitleColumn] = std::move(texts.title);
  row.cells[kWordsAuthorColumn] = std::move(texts.wordsAuthor);
  row.cells[kComposerColumn] = std::move(texts.composer);
  row.cells[kMadeByColumn] = std::move(texts.madeBy);
  row.cells[kSizeColumn] = std::to_string(entry.size);
  row.cells[kDateColumn] = dateTimeTexts.date(entry.modified);
  row.cells[kTimeColumn] = dateTimeTexts.time(entry.modified);
  return row;
}

}  // namespace melvorin
