// The XML scanner of the .xlsx import: what it hands on, whatever pieces the bytes come in, and the
// documents it refuses.
#include "excel/xml_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/xml_piece_source.h"

namespace melvorin {
namespace {

// Events as one line: <name a=v>, </name>, and texts of neighbouring pieces joined in [].
class Recorder : public XmlHandler {
 public:
  void start(std::string_view name, std::span<const Attribute> attributes) override {
    flush();
    events += "<" + std::string(name);
    for (const auto& [key, value] : attributes) events += " " + std::string(key) + "=" + std::string(value);
    events += ">";
  }
  void end(std::string_view name) override {
    flush();
    events += "</" + std::string(name) + ">";
  }
  void text(std::string_view utf8) override { pending += utf8; }
  void flush() {
    if (!pending.empty()) events += "[" + pending + "]";
    pending.clear();
  }
  std::string events;
  std::string pending;
};

// The events, or "refused", the same for every piece size.
std::string scan(const std::string& document) {
  std::string first;
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, document.size() + 1}) {
    PieceSource source(document, piece);
    Recorder recorder;
    const bool read = scanXml(source, recorder);
    recorder.flush();
    const std::string got = read ? recorder.events : "refused";
    if (piece == 1) first = got;
    EXPECT_EQ(got, first) << "in pieces of " << piece << ": " << document;
  }
  return first;
}

TEST(XmlScanner, HandsOnWhatTheDocumentHoldsInAnyPieces) {
  const std::pair<std::string, std::string> cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a/>", "<a></a>"},
      {"\xEF\xBB\xBF<a>x</a>", "<a>[x]</a>"},
      {"<x:sst xmlns:x=\"u\"><x:si x:t='1' y = \"2\"><x:t>Имя</x:t></x:si></x:sst>",
       "<sst x=u><si t=1 y=2><t>[Имя]</t></si></sst>"},
      {"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x416;&#X41;</a>", "refused"},
      {"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x416;&#0000066;&#x1F600;</a>", "<a>[<>&\"'AЖB😀]</a>"},
      {"<a v=\"&lt;&#x416;&amp;\tb\r\nc\nd\re\"/>", "<a v=<Ж& b c d e></a>"},
      {"<a>1\r\n2\r3\n4\t</a>", "<a>[1\n2\n3\n4\t]</a>"},
      {"<a><![CDATA[<b>&amp;\r\n]]]]><!-- x --><?pi x?>z</a>", "<a>[<b>&amp;\n]]z]</a>"},
      {"<!-- before --><a><b></b ><c/></a>\n<!-- after -->\n", "<a><b></b><c></c></a>"},
      {"<a>_x0001_</a >", "<a>[_x0001_]</a>"},
      // Refused: a document type, an entity of one, tags that do not pair or close, a second root, text
      // outside the root, bytes that are not UTF-8 or characters XML forbids, broken attributes.
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "refused"},
      {"<a>&nbsp;</a>", "refused"},
      {"<a>&amp</a>", "refused"},
      {"<a></b>", "refused"},
      {"<a><b></a></b>", "refused"},
      {"<a>", "refused"},
      {"<a/><b/>", "refused"},
      {"x<a/>", "refused"},
      {"<a/>x", "refused"},
      {"", "refused"},
      {"<a>\xC3</a>", "refused"},
      {"<a>\xC0\x80</a>", "refused"},
      {"<a>\xED\xA0\x80</a>", "refused"},
      {"<a>\xEF\xBF\xBE</a>", "refused"},
      {"<a>\x01</a>", "refused"},
      {"<a>&#1;</a>", "refused"},
      {"<a>&#xD800;</a>", "refused"},
      {"<a>&#x110000;</a>", "refused"},
      {"<a v=\"<\"/>", "refused"},
      {"<a v=\"1\"w=\"2\"/>", "refused"},
      {"<a v=1/>", "refused"},
      {"<a v=\"1/>", "refused"},
      {"<a v/>", "refused"},
      {"<1a/>", "refused"},
      {"<a/ >", "refused"},
      {"<![CDATA[x]]><a/>", "refused"},
      {"<a><!FOO></a>", "refused"},
      {"<a><!-- open</a>", "refused"},
      {"<a><?pi</a>", "refused"},
  };
  for (const auto& [document, events] : cases) EXPECT_EQ(scan(document), events) << document;
}

// Texts, tags and comments longer than the scanner's buffer, the long texts handed on in pieces.
TEST(XmlScanner, ReadsWhatOutgrowsItsBuffer) {
  const std::string text(1 << 20, 'x');
  const std::string value(300'000, 'v');
  const std::string document = "<a><!--" + std::string(200'000, 'c') + "--><b v=\"" + value + "\">" + text +
                               "&amp;</b><![CDATA[" + text + "]]></a>";
  PieceSource source(document, 1000);
  Recorder recorder;
  ASSERT_TRUE(scanXml(source, recorder));
  recorder.flush();
  EXPECT_EQ(recorder.events, "<a><b v=" + value + ">[" + text + "&]</b>[" + text + "]</a>");
}

}  // namespace
}  // namespace melvorin
