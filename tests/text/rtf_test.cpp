/*
 * Checks the RTF writer and reader, and the decoder that tells RTF from plain text. A sample
 * document is written and read back for equality, and its raw RTF is searched for the expected
 * escapes. The reader is also given two files from the data folder and short hand-written
 * fragments. Reading yields packed text, which is turned into a TextDocument before its lines and
 * formats are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/cp1251.h"
#include "support/temp_folder.h"
#include "text/rtf_reader.h"
#include "text/rtf_writer.h"
#include "text/text_file.h"

namespace melvorin {
namespace {

// The build must define this macro as the folder that holds libreoffice.rtf and word.rtf.
const std::filesystem::path kData = MELVORIN_TEXT_DATA_DIR;

std::vector<std::string> linesOf(const TextDocument& document) {
  std::vector<std::string> lines;
  for (const Paragraph& paragraph : document.paragraphs) lines.push_back(paragraph.text());
  return lines;
}

std::vector<std::string> linesOf(const PackedText& packed) { return linesOf(packed.toDocument()); }

// Neighbouring runs differ in format, so the reader can find their borders again. One paragraph
// has indents but no runs, one run contains a line break that must not end its paragraph, and 21
// half points (10.5 points) cannot be kept in whole points.
TextDocument sampleDocument() {
  const CharFormat plain;
  CharFormat bold = plain;
  bold.bold = true;
  CharFormat italicUnderlinedBig = plain;
  italicUnderlinedBig.italic = italicUnderlinedBig.underline = true;
  italicUnderlinedBig.halfPoints = 21;
  return {{
      {{Alignment::Center, 0, 0, 0}, {{"Караоке файлы", bold}}},
      {{Alignment::Left, 280, -280, 0},
       {{"1    /m/Пес{ня}\\ ", plain}, {"жирно", bold}, {" и\tкрупно", italicUnderlinedBig}}},
      {{Alignment::Right, 360, 40, 400}, {}},
      {{Alignment::Justify, 0, 0, 0}, {{"日本 🎵 € ё\nвторая строка", plain}}},
      {{}, {{" ", plain}}},
  }};
}

TEST(Rtf, RoundTripKeepsParagraphsAttributesAndEveryCharacter) {
  const TextDocument document = sampleDocument();
  EXPECT_EQ(readRtf(writeRtf(document)).toDocument(), document);
}

TEST(Rtf, WriterEscapesAndStaysSevenBitWindows1251) {
  const std::string rtf = writeRtf(sampleDocument());
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1251"));
  EXPECT_TRUE(rtf.ends_with("}\r\n"));
  EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_NE(rtf.find("\\'ca\\'e0\\'f0"), std::string::npos) << "Cyrillic as Windows-1251 bytes";
  EXPECT_NE(rtf.find("\\'88"), std::string::npos) << "the euro sign is in Windows-1251";
  EXPECT_NE(rtf.find("\\u26085?"), std::string::npos) << "CJK as a Unicode escape";
  EXPECT_NE(rtf.find("\\u-10180?\\u-8267?"), std::string::npos) << "beyond 16 bits as a surrogate pair";
  EXPECT_NE(rtf.find("\\{\\'ed\\'ff\\}\\\\"), std::string::npos) << "braces and backslash escaped";
  EXPECT_NE(rtf.find("\\tab "), std::string::npos);
  EXPECT_NE(rtf.find("\\line "), std::string::npos);
}

TEST(Rtf, ReadsWhatLibreOfficeWrote) {
  const TextDocument document = readRtf(test::readBytes(kData / "libreoffice.rtf")).toDocument();
  ASSERT_EQ(linesOf(document), (std::vector<std::string>{"Караоке файлы", "Обычный жирный курсив подчёркнутый текст",
                                                         "Крупно справа", "Отступ слева: Ünïcødé 日本 €"}));
  EXPECT_EQ(document.paragraphs[0].format.alignment, Alignment::Center);
  EXPECT_TRUE(document.paragraphs[0].runs[0].format.bold);
  const std::vector<TextRun>& runs = document.paragraphs[1].runs;
  // The formatted words are runs 1, 3 and 5, with plain text around them. Run 6 shows that all
  // three attributes have been switched off again.
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_TRUE(runs[3].format.italic);
  EXPECT_TRUE(runs[5].format.underline);
  EXPECT_FALSE(runs[6].format.bold || runs[6].format.italic || runs[6].format.underline);
  EXPECT_EQ(document.paragraphs[2].format.alignment, Alignment::Right);
  // Sizes are in half points, so 32 means 16 points. The left indent below is in twips, 1440 to
  // the inch.
  EXPECT_EQ(document.paragraphs[2].runs[0].format.halfPoints, 32);
  EXPECT_EQ(document.paragraphs[3].format.leftIndent, 1440);
}

TEST(Rtf, ReadsWhatWordWrites) {
  const TextDocument document = readRtf(test::readBytes(kData / "word.rtf")).toDocument();
  ASSERT_EQ(linesOf(document),
            (std::vector<std::string>{"Караоке файлы", "Песня курсивом и подчеркнутая\t日本", "Café {right}"}));
  EXPECT_EQ(document.paragraphs[0].format.alignment, Alignment::Center);
  EXPECT_EQ(document.paragraphs[0].runs[0].format, (CharFormat{true, false, false, 28}));
  const Paragraph& second = document.paragraphs[1];
  EXPECT_EQ(second.format.leftIndent, 567);
  // Italic is run 1 and underline run 3, with plain runs before, between and after them.
  ASSERT_EQ(second.runs.size(), 5u);
  EXPECT_TRUE(second.runs[1].format.italic);
  EXPECT_TRUE(second.runs[3].format.underline);
  EXPECT_EQ(second.runs[0].format.halfPoints, 22);
  EXPECT_EQ(document.paragraphs[2].format.alignment, Alignment::Right);
}

TEST(Rtf, UnknownAndBinaryGroupsAreSkipped) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 X;}}{\\*\\unknown hidden}"
      "{\\pict\\bin4 }{}x}A{\\ignored B}\\'e0\\u1103\\'3f\\u99999999?\\u0?\\par{\\header page}C\\par}";
  EXPECT_EQ(linesOf(readRtf(rtf)), (std::vector<std::string>{"ABая", "C"}));
  // Groups still open at the end of the input do not cost the text read so far.
  EXPECT_EQ(linesOf(readRtf("{\\rtf1 unclosed {\\b group")), (std::vector<std::string>{"unclosed group"}));
}

// \~ is a no-break space, the no-break hyphen \_ is read as a plain one, and the optional hyphen
// \- vanishes.
TEST(Rtf, ControlSymbolsGiveTheirCharacters) {
  EXPECT_EQ(linesOf(readRtf("{\\rtf1 a\\~b\\_c\\-d}")), (std::vector<std::string>{"a\u00A0b-cd"}));
}

// Only the bytes can tell the encodings apart: "Пе" in Windows-1251 is CF E5, which is not valid
// UTF-8.
TEST(TextFile, NonRtfIsPlainTextInUtf8OrWindows1251) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line end at the very end adds no empty line, but an empty line in the middle is kept. The
  // byte-order mark must not show up in the first line.
  const Case cases[] = {
      {"windows-1251 with CR LF", utf8ToCp1251("Песня\r\nвторая\r\n"), {"Песня", "вторая"}},
      {"UTF-8 with LF and CR", "Песня\nвторая\rтретья", {"Песня", "вторая", "третья"}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBFПесня", {"Песня"}},
      {"empty lines stay", "a\r\n\r\nb\n", {"a", "", "b"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(decodeTextFile(c.bytes)), c.lines) << c.name;
  EXPECT_EQ(decodeTextFile(writeRtf(sampleDocument())).toDocument(), sampleDocument()) << "RTF is read as RTF";
}

}  // namespace
}  // namespace melvorin
