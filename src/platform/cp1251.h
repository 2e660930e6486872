#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every text of the program is Windows-1251, one byte per character; UTF-8 lives only at the edges
// (the screen, file names on disk, the command line).
namespace melvorin {

// Lossless: every byte has a character (0x98, unassigned in Windows-1251, becomes U+0098).
std::string cp1251ToUtf8(std::string_view text);

// Characters that Windows-1251 cannot hold, and bytes that are not UTF-8, become '?'.
std::string utf8ToCp1251(std::string_view text);

// None when the text holds a character that Windows-1251 cannot hold, or bytes that are not UTF-8.
std::optional<std::string> utf8ToCp1251Exactly(std::string_view text);

// A file name as listed on disk: UTF-8 names are converted; a name that is not valid UTF-8 is most
// likely a Windows-1251 name copied from Windows, so its bytes are taken as they are.
std::string fileNameToCp1251(std::string_view nativeName);

bool isValidUtf8(std::string_view text);

}  // namespace melvorin
