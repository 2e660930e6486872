#pragma once

#include "songbook/songbook.h"

namespace melvorin {

struct ProgramSettings;

// The song book dialog's choices as the book's options; the date is the caller's.
SongbookOptions songbookOptions(const ProgramSettings& settings);

}  // namespace melvorin
