#pragma once

#include <string>
#include <vector>

#include "file_ops/header_rewrite_plan.h"
#include "model/song_table.h"
#include "platform/file_system.h"
#include "platform/progress_steps.h"

namespace melvorin {

// A file of the run that did not get the table's texts, and why (Windows-1251).
struct HeaderRewriteFile {
  std::string path;  // native
  std::string reason;
};

struct HeaderRewriteResult {
  int rewritten = 0;                         // "$" copies that hold the table's texts
  std::vector<HeaderRewriteFile> unchanged;  // "$" copies made byte for byte: the header could not be rewritten
  std::vector<HeaderRewriteFile> failed;     // rows that got no copy
  int cutTexts = 0;                          // texts that a scan of the copies gives shorter than the table
};

// Writes, for every row (or every marked row) whose file exists, a copy named with "$" in front that
// holds the row's texts (see planHeaderRewrite), with the source's permission bits; the source is read
// only as far as the plan needs and the rest is copied without being held. An existing "$" file is
// replaced only when it is a regular file that a rewrite of the same source made; a source that is no
// regular file or cannot be opened fails its row. A copy that cannot be written throws Failure, and the
// copies written before stay.
HeaderRewriteResult rewriteHeaders(const SongTable& table, FileSystem& files, bool markedOnly,
                                   const WorkProgress& progress);

// What the window tells after a run (Windows-1251): the files left unchanged and the rows that failed,
// each with its name and reason, and the cut texts; empty when every copy holds the table's texts.
std::string headerRewriteReport(const HeaderRewriteResult& result);

// Why "Начать" does nothing for a table opened from a list file.
std::string headerRewriteListTableMessage();

}  // namespace melvorin
