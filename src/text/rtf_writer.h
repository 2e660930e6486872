#pragma once

#include <string>

#include "text/text_document.h"

namespace melvorin {

// The document as Rich Text Format in Windows-1251: paragraphs with alignment and indents, runs with
// bold, italic, underline and size, in the view's font. Characters outside Windows-1251 are written as
// Unicode escapes; "\", "{" and "}" are escaped. Lines end with CR LF.
std::string writeRtf(const TextDocument& document);

}  // namespace melvorin
