#pragma once

#include <string_view>

#include "text/packed_text.h"

namespace melvorin {

// A file that starts as Rich Text Format does.
bool holdsRtf(std::string_view bytes);

// The text of an RTF file with its paragraphs, their alignment and indents, and bold, italic, underline
// and size of the text. Written by this program, by LibreOffice or by Word: fonts, colours, pictures,
// tables, fields and whatever else the reader does not know are left out, their text kept where it is
// the document's own. 8-bit text is decoded by the charset of its font (Windows-1251 or -1252);
// Unicode escapes are honoured. Never fails: damaged input gives what could be read.
PackedText readRtf(std::string_view rtf);

}  // namespace melvorin
