/*
 * Reads and writes the text view's files through FileSystem. Reading passes the whole file to
 * decodeTextFile; writing hands replaceFile a callback that supplies the new content. Packed text
 * is streamed as RTF, while the other writers build their bytes in memory first.
 */
#include "text/text_files.h"

#include <cerrno>

#include "platform/failure.h"
#include "platform/private_temporary_folder.h"
#include "text/docx_writer.h"
#include "text/rtf_writer.h"
#include "text/text_file.h"

namespace melvorin {

namespace {

void writeWhole(const std::string& nativePath, std::string_view bytes, FileSystem& files) {
  files.replaceFile(nativePath, [bytes](const PieceWriter& write) { write(bytes); });
}

}  // namespace

PackedText readTextFile(const std::string& nativePath, FileSystem& files) {
  try {
    return decodeTextFile(files.readRegularFile(nativePath).view());
  } catch (const Failure& failure) {
    // The decoder sees only bytes, so its EFBIG carries no path; the path is added here. Other
    // failures pass through unchanged.
    if (failure.error() == EFBIG && failure.path().empty()) throw Failure::system(EFBIG, nativePath);
    throw;
  }
}

void writeRtfFile(const std::string& nativePath, const TextDocument& document, FileSystem& files) {
  writeWhole(nativePath, writeRtf(document), files);
}

void writeRtfFile(const std::string& nativePath, const PackedText& document, FileSystem& files) {
  files.replaceFile(nativePath, [&document](const PieceWriter& write) {
    // Each paragraph is unpacked only when its turn comes, and the pieces go straight to the file.
    writeRtf(
        document.paragraphCount(), [&document](std::size_t index) { return document.paragraph(index); }, write);
  });
}

void writeDocxFile(const std::string& nativePath, std::string_view plainTextUtf8, FileSystem& files) {
  writeWhole(nativePath, docxPackage(plainTextUtf8), files);
}

std::string writeTemporaryDocx(std::string_view plainTextUtf8, FileSystem& files) {
  // Creating the file claims the name; writeDocxFile then replaces it under the same path.
  const std::string path = PrivateTemporaryFolder::ofThisRun().createFile("table", ".docx");
  writeDocxFile(path, plainTextUtf8, files);
  return path;
}

}  // namespace melvorin
