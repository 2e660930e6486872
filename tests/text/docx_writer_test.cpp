/*
 * Reads back what docxPackage builds: libzip opens the bytes in memory and yields the parts by
 * name, then expat parses a part and collects the text of each paragraph. The tests feed in plain
 * text and compare the paragraphs that come out. An archive that does not open or XML that is not
 * well-formed is recorded as a test failure by the helpers themselves.
 */
#include "text/docx_writer.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

namespace melvorin {
namespace {

// The parts of a package by name, read back with libzip.
std::map<std::string, std::string> partsOf(const std::string& package) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller, so `package` must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  std::map<std::string, std::string> parts;
  if (archive == nullptr) {
    // The archive takes over the source only when it opens; after a failure the source must be
    // freed here. On success zip_close does it.
    zip_source_free(source);
    ADD_FAILURE() << zip_error_strerror(&error);
    return parts;
  }
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
    // stat.size is the uncompressed size, so one read must fill the whole string.
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    EXPECT_EQ(zip_fread(file, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
    zip_fclose(file);
    parts[stat.name] = bytes;
  }
  zip_close(archive);
  return parts;
}

// The paragraphs' texts of a document part; fails the test when the XML is not well-formed.
std::vector<std::string> paragraphsOf(const std::string& xml) {
  // State shared by the expat callbacks, which are plain functions and reach it through the user
  // data pointer.
  struct Reader {
    std::vector<std::string> paragraphs;
    bool inText = false;
  } reader;
  // Created without namespace handling, so element names arrive with their prefix, as "w:p".
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char**) {
        auto& r = *static_cast<Reader*>(data);
        const std::string_view element = name;
        if (element == "w:p") r.paragraphs.emplace_back();
        if (element == "w:tab") r.paragraphs.back() += '\t';
        r.inText = element == "w:t";
      },
      [](void* data, const XML_Char*) { static_cast<Reader*>(data)->inText = false; });
  // Expat may deliver one text in several calls, so each is appended. Text outside w:t is ignored.
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto& r = *static_cast<Reader*>(data);
    if (r.inText) r.paragraphs.back().append(text, static_cast<std::size_t>(length));
  });
  if (XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR)
    ADD_FAILURE() << XML_ErrorString(XML_GetErrorCode(parser)) << " at line " << XML_GetCurrentLineNumber(parser);
  XML_ParserFree(parser);
  return reader.paragraphs;
}

TEST(DocxWriter, PackageHoldsContentTypesRelationshipsAndOneParagraphPerLine) {
  // The control characters 0x01 and 0x1F are not allowed in XML 1.0 and must disappear. The empty
  // line stays as an empty paragraph, while the final line feed adds none.
  const std::string text = "Караоке файлы\n1    /m/a & b <c>.kar\tX \n\nend\x01\x1F of \"it\"\n";
  const auto parts = partsOf(docxPackage(text));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_NE(parts.at("[Content_Types].xml").find("wordprocessingml.document.main+xml"), std::string::npos);
  EXPECT_NE(parts.at("_rels/.rels").find("Target=\"word/document.xml\""), std::string::npos);
  // Parsing each part also checks that it is well-formed; only the document part may hold
  // paragraphs.
  for (const auto& [name, xml] : parts) EXPECT_FALSE(paragraphsOf(xml).size() > 0 && name != "word/document.xml");
  EXPECT_EQ(paragraphsOf(parts.at("word/document.xml")),
            (std::vector<std::string>{"Караоке файлы", "1    /m/a & b <c>.kar\tX ", "", "end of \"it\""}));
}

// CR LF counts as one line end and a lone CR as another. The bytes FF and C0 each become one
// U+FFFD, and an empty text gives no paragraph at all.
TEST(DocxWriter, LineEndsOfEveryKindAndBrokenUtf8StillGiveValidXml) {
  const auto parts = partsOf(docxPackage("a\r\nb\rc\xFF\xC0"));
  EXPECT_EQ(paragraphsOf(parts.at("word/document.xml")), (std::vector<std::string>{"a", "b", "c\uFFFD\uFFFD"}));
  EXPECT_EQ(paragraphsOf(partsOf(docxPackage("")).at("word/document.xml")), std::vector<std::string>{});
  // "]]>" may not stand in XML text as it is.
  EXPECT_EQ(paragraphsOf(partsOf(docxPackage("a]]>b")).at("word/document.xml")), std::vector<std::string>{"a]]>b"});
}

}  // namespace
}  // namespace melvorin
