#pragma once

#include <string>
#include <string_view>

namespace melvorin {

class FileSystem;

// The native path that a path text (Windows-1251) names: its UTF-8 form; or, when nothing is there and
// the text's own bytes name an entry, those bytes. Collections copied from Windows often keep their
// names in Windows-1251 bytes on disk, and a list file stores the bytes as they were listed.
std::string nativePathOfText(std::string_view pathCp1251, FileSystem& files);

}  // namespace melvorin
