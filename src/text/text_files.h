#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "text/packed_text.h"
#include "text/text_document.h"

namespace melvorin {

// The text view's files. Each throws Failure with the system's error when the file cannot be read or
// written; a written file replaces the old one only once it is whole.

// Reads the whole file first, so that a failure leaves whatever the caller shows untouched. Only a
// regular file is read (a FIFO fails at once, see FileSystem::readRegularFile); a file too big for
// PackedText fails with EFBIG.
PackedText readTextFile(const std::string& nativePath, FileSystem& files);
void writeRtfFile(const std::string& nativePath, const TextDocument& document, FileSystem& files);
void writeRtfFile(const std::string& nativePath, const PackedText& document, FileSystem& files);
void writeDocxFile(const std::string& nativePath, std::string_view plainTextUtf8, FileSystem& files);
// Writes the .docx under a new name in the program's temporary folder, for the word processor to show
// or print; returns that name.
std::string writeTemporaryDocx(std::string_view plainTextUtf8, FileSystem& files);

}  // namespace melvorin
