#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/song_table.h"
#include "platform/failed_files.h"
#include "platform/file_system.h"
#include "platform/progress_steps.h"

namespace melvorin {

// The texts of columns 3 to 6 (Windows-1251) that go into a file.
using HeaderTexts = std::array<std::string_view, 4>;

// A karaoke file with the texts in place of its old ones: the first track-name event and the text
// events right after it that the extractor's runs covered give way to four meta events (track name,
// track name, copyright, text) with true lengths; the replaced events' delta times go into the next
// event's, the track's chunk length is corrected, every other byte is kept in order. A file that is no
// Standard MIDI File or has no track-name event comes back unchanged.
std::string rewriteHeader(std::string_view file, const HeaderTexts& texts);

struct HeaderRewriteResult {
  int rewritten = 0;  // "$" copies written
  // The files that could not be read, or whose copy could not be written, each with its reason.
  FailedFiles failed;
};

// Writes, for every row (or every marked row) whose file exists, a copy of the file named with "$" in
// front and holding the row's texts; an earlier "$" file is replaced. A file that cannot be read or
// written is noted and the others go on. Reads the table only; `progress` counts the rows.
HeaderRewriteResult rewriteHeaders(const SongTable& table, FileSystem& files, bool markedOnly,
                                   const WorkProgress& progress);

// "Заголовки не изменены: N файла(ов).", over the failed files.
std::string headerRewriteFailuresHeading(std::size_t count);
// The information label after a rewrite: how many "$" files were written.
std::string headerRewriteDoneLabel(int written);

// Why "Начать" does nothing for a table opened from a list file.
std::string headerRewriteListTableMessage();

}  // namespace melvorin
