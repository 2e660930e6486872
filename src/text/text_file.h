#pragma once

#include <string_view>

#include "text/text_document.h"

namespace melvorin {

// A file as the text view loads it: Rich Text Format when it holds that, else plain text, one paragraph
// per line (CR LF, LF or CR). Plain text is taken as UTF-8 when it decodes as UTF-8, as most files on
// Linux do, and as Windows-1251 otherwise.
TextDocument decodeTextFile(std::string_view bytes);

}  // namespace melvorin
