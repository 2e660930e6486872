/*
 * Builds a .docx in memory: the text becomes document XML line by line, and that XML and two fixed
 * parts go into a zip archive written to a libzip buffer. The archive borrows the parts' bytes and
 * compresses them only when it is closed, so they must outlive the close. The finished package is
 * then read back from the same buffer.
 */
#include "text/docx_writer.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "platform/failure.h"
#include "platform/utf8.h"

namespace melvorin {

namespace {

// The part name in the override, the target in the package relationships and the name given to
// addPart must agree, or a word processor does not find the document part.
constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

constexpr std::string_view kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

constexpr std::string_view kDocumentStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
constexpr std::string_view kDocumentEnd = "<w:sectPr/></w:body></w:document>";
// Without the preserve attribute, spaces at the ends of a text may be dropped by the reader.
constexpr std::string_view kTextStart = "<w:t xml:space=\"preserve\">";

// Leaves out the surrogates, U+FFFE and U+FFFF besides the control characters. CR and LF are
// missing from the list because documentPart has already split the text at them.
bool isXmlCharacter(char32_t c) {
  return c == '\t' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
}

// One line as a paragraph of one run; a tab is an element of its own between texts.
void appendParagraph(std::string& xml, std::string_view line) {
  if (line.empty()) {
    xml += "<w:p/>";
    return;
  }
  xml += "<w:p><w:r>";
  xml += kTextStart;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(line, pos);
    if (c == '&') {
      xml += "&amp;";
    } else if (c == '<') {
      xml += "&lt;";
    } else if (c == '>') {
      xml += "&gt;";
    } else if (c == '\t') {
      xml += "</w:t><w:tab/>";
      xml += kTextStart;
    } else if (!isXmlCharacter(c)) {
      // utf8::next has already moved past the character, so going on here drops it without a
      // trace.
      continue;
    } else if (c == utf8::kReplacement) {
      // The source bytes may be a broken sequence, so the replacement character is encoded afresh
      // instead of copying them.
      utf8::append(xml, c);
    } else {
      xml.append(line.substr(start, pos - start));
    }
  }
  xml += "</w:t></w:r></w:p>";
}

// CR LF, a lone CR and a lone LF each end a line, and an end at the very end of the text opens no
// further paragraph. "a\r\n\r\nb" gives three paragraphs, the middle one empty.
std::string documentPart(std::string_view text) {
  std::string xml(kDocumentStart);
  xml.reserve(text.size() * 2 + 1024);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    appendParagraph(xml, text.substr(start, lineEnd - start));
    if (end == std::string_view::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  xml += kDocumentEnd;
  return xml;
}

// The message belongs to the error object, so it is copied before the object is finalized.
[[noreturn]] void failPackage(zip_error_t* error) {
  const std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  throw Failure::conversion(text);
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The fastest deflate: the document part of a big catalogue is megabytes of repetitive XML, which
// even the lowest level shrinks to a fifth, in a fraction of the default level's time.
constexpr zip_uint32_t kCompressionLevel = 1;

// The 0 leaves the bytes with the caller: libzip neither copies nor frees them. Once zip_file_add
// succeeds the archive owns the source, so it is freed here only when adding failed.
void addPart(zip_t* archive, const char* name, std::string_view bytes) {
  zip_source_t* part = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  const zip_int64_t index = part ? zip_file_add(archive, name, part, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    if (part) zip_source_free(part);
    failPackage(zip_get_error(archive));
  }
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kCompressionLevel) < 0)
    failPackage(zip_get_error(archive));
}

}  // namespace

std::string docxPackage(std::string_view plainTextUtf8) {
  const std::string document = documentPart(plainTextUtf8);
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) failPackage(&error);
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) failPackage(&error);
  // The archive would free the buffer on closing; it is read afterwards.
  zip_source_keep(buffer.get());
  try {
    addPart(archive, "[Content_Types].xml", kContentTypes);
    addPart(archive, "_rels/.rels", kPackageRelationships);
    addPart(archive, "word/document.xml", document);
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  // The compression and the writing happen here. A failed close leaves the archive open, so its
  // message is copied first and the archive is then discarded.
  if (zip_close(archive) < 0) {
    const std::string text = zip_strerror(archive);
    zip_discard(archive);
    throw Failure::conversion(text);
  }

  if (zip_source_open(buffer.get()) < 0) failPackage(zip_source_error(buffer.get()));
  zip_source_seek(buffer.get(), 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer.get());
  zip_source_seek(buffer.get(), 0, SEEK_SET);
  // A failed tell gives -1; the clamp keeps that from turning into a huge unsigned length.
  std::string package(static_cast<std::size_t>(std::max<zip_int64_t>(size, 0)), '\0');
  const zip_int64_t read = zip_source_read(buffer.get(), package.data(), package.size());
  zip_source_close(buffer.get());
  if (read != size) failPackage(zip_source_error(buffer.get()));
  zip_error_fini(&error);
  return package;
}

}  // namespace melvorin
