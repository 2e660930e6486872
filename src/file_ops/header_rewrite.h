#pragma once

#include <string>

#include "file_ops/header_rewrite_plan.h"
#include "model/song_table.h"
#include "platform/failed_files.h"
#include "platform/file_system.h"
#include "platform/progress_steps.h"

namespace melvorin {

struct HeaderRewriteResult {
  int rewritten = 0;  // "$" copies that hold the table's texts
  // Files whose header could not be rewritten: their "$" copy is the file byte for byte.
  FailedFiles unchanged;
  // Rows that got no copy: the file could not be read, the copy not written, or a "$" file that is not a
  // copy of this file is in the way.
  FailedFiles failed;
  int cutTexts = 0;  // texts that a scan of the copies gives shorter than the table holds them

  // Every file whose "$" copy does not hold the table's texts, with its reason.
  FailedFiles notRewritten() const;
};

// Writes, for every row (or every marked row) whose file exists, a copy named with "$" in front that
// holds the row's texts (see planHeaderRewrite), with the source's permission bits; the source is read
// only as far as the plan needs and the rest is copied without being held. An existing "$" file is
// replaced only when it is a regular file that a rewrite of the same source made. A row that fails is
// noted and the others go on. Reads the table only; `progress` counts the rows.
HeaderRewriteResult rewriteHeaders(const SongTable& table, FileSystem& files, bool markedOnly,
                                   const WorkProgress& progress);

// "Заголовки не изменены: N файла(ов).", over the files not rewritten.
std::string headerRewriteFailuresHeading(std::size_t count);
// The information label after a rewrite: how many "$" files got the texts, and how many texts were cut.
std::string headerRewriteDoneLabel(int rewritten, int cutTexts);

// Why "Начать" does nothing for a table opened from a list file.
std::string headerRewriteListTableMessage();

}  // namespace melvorin
