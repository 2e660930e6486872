#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "text/text_document.h"

namespace melvorin {

// The document as Rich Text Format in Windows-1251: paragraphs with alignment and indents, runs with
// bold, italic, underline and size, in the view's font. Characters outside Windows-1251 are written as
// Unicode escapes; "\", "{" and "}" are escaped. Lines end with CR LF.
std::string writeRtf(const TextDocument& document);
// The same for a document too big to hold twice: paragraph by paragraph, written out in pieces.
void writeRtf(std::size_t paragraphCount, const std::function<Paragraph(std::size_t)>& paragraphAt,
              const std::function<void(std::string_view)>& write);

}  // namespace melvorin
