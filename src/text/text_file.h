#pragma once

#include <string_view>

#include "text/packed_text.h"

namespace melvorin {

// A file as the text view loads it: Rich Text Format when it holds that, else plain text, one paragraph
// per line (CR LF, LF or CR). Plain text is taken as UTF-8 when it decodes as UTF-8, as most files on
// Linux do, and as Windows-1251 otherwise. The result holds at most three bytes per byte of the file
// and a constant (Windows-1251 letters take up to three bytes in UTF-8). Throws Failure (EFBIG) for a
// file whose text would pass PackedText's size.
PackedText decodeTextFile(std::string_view bytes);

}  // namespace melvorin
