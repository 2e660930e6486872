#include "text/text_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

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
  std::string path = (std::filesystem::temp_directory_path() / "melvorin-XXXXXX.docx").string();
  const int file = ::mkstemps(path.data(), 5);
  if (file < 0) throw Failure::system(errno, path);
  ::close(file);
  writeDocxFile(path, plainTextUtf8, files);
  return path;
}

}  // namespace melvorin
