#include "text/text_files.h"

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

TextDocument readTextFile(const std::string& nativePath, FileSystem& files) {
  return decodeTextFile(files.readFile(nativePath).view());
}

void writeRtfFile(const std::string& nativePath, const TextDocument& document, FileSystem& files) {
  writeWhole(nativePath, writeRtf(document), files);
}

void writeDocxFile(const std::string& nativePath, std::string_view plainTextUtf8, FileSystem& files) {
  writeWhole(nativePath, docxPackage(plainTextUtf8), files);
}

std::string writeTemporaryDocx(std::string_view plainTextUtf8, FileSystem& files) {
  const std::string path = PrivateTemporaryFolder::ofThisRun().createFile("table", ".docx");
  writeDocxFile(path, plainTextUtf8, files);
  return path;
}

}  // namespace melvorin
