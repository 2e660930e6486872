/*
 * Turns small in-memory song tables into formatted text in the view, save and print forms and
 * compares the result with what is expected. Windows-1251 cells go into a table, which is rendered
 * with one set clock time, and the paragraphs are then compared either as plain lines or by their
 * paragraph and character formats. One parameterised test runs a single shared row through the
 * forms and settings; the other tests cover unusual cells, indents and the print layout.
 */
#include "text/table_text.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"
#include "support/local_time.h"

namespace melvorin {
namespace {

// Cells and captions go in as Windows-1251 while the expected lines stay UTF-8, so inputs pass
// through here and expectations do not.
std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

// Rows of cells 1 to 9 (Windows-1251); column 0 as the grid shows it.
SongTable tableOf(const std::vector<RowCells>& rows) {
  std::vector<SongRow> songRows;
  for (const RowCells& cells : rows) songRows.push_back({cells, {}});
  SongTable table;
  // With this setting a row carries its mark in the first cell: "V 1" in a test below is rendered
  // as plain "1".
  table.fill(std::move(songRows), FillMarks::FromNumberText);
  return table;
}

// Formats are dropped, so callers compare wording only; an empty string at the end stands for a
// closing empty paragraph.
std::vector<std::string> linesOf(const TextDocument& document) {
  std::vector<std::string> lines;
  for (const Paragraph& paragraph : document.paragraphs) lines.push_back(paragraph.text());
  return lines;
}

// 19 December 2026, 07:05:09 local time.
std::time_t sampleTime() { return test::localTime(2026, 12, 19, 7, 5, 9); }

TextDocument render(const SongTable& table, TextForm form, const TextRenderOptions& options = {}) {
  return renderTable(table, form, {options, sampleTime(), russianShortMonthNames(), sansSerifDigitWidth()});
}

// Built on first use and then shared by the tests, which is why it is handed out as const.
const SongTable& oneRowTable() {
  static const SongTable table = tableOf({{"1", "a.kar", "C:\\K\\", "X", "", "", "", "", "", ""}});
  return table;
}

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
struct RenderCase {
  const char* name;
  TextForm form;
  TextRenderOptions options;
  std::vector<std::string> expected;  // UTF-8
};

class RenderLines : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderLines, OfOneRow) {
  EXPECT_EQ(linesOf(render(oneRowTable(), GetParam().form, GetParam().options)), GetParam().expected);
}

// The number and its padding take five characters: "1" and four spaces, or "1." and three in
// print. Each cell from the title on is followed by one space, so "X" with six empty cells ends in
// seven spaces; the save form puts a tab after the title instead, leaving six.
INSTANTIATE_TEST_SUITE_P(
    Forms, RenderLines,
    ::testing::Values(RenderCase{"View", TextForm::View, {}, {"Караоке файлы", "1    C:\\K\\a.kar X       ", ""}},
                      RenderCase{"Save", TextForm::Save, {}, {"1    C:\\K\\X\t      ", ""}},
                      RenderCase{"ViewWithDateAndCaption",
                                 TextForm::View,
                                 {true, true, cp("Всем привет!")},
                                 {"Караоке файлы", "1    C:\\K\\a.kar X       ", "", "19.дек.2026  07.05.09",
                                  " Всем привет!"}},
                      RenderCase{"SaveWithCaption",
                                 TextForm::Save,
                                 {false, true, cp("Made in USSR")},
                                 {"1    C:\\K\\X\t      ", "", " Made in USSR"}},
                      RenderCase{"PrintIgnoresTheDateSetting",
                                 TextForm::Print,
                                 {true, false, ""},
                                 {"", "Список файлов от 19.12.2026  07.05.09", "", "1.   C:\\K\\a.kar X       ", ""}},
                      RenderCase{"PrintWithCaption",
                                 TextForm::Print,
                                 {false, true, cp("Всем привет!")},
                                 {"", "Список файлов от 19.12.2026  07.05.09", "", "1.   C:\\K\\a.kar X       ", "",
                                  "Всем привет!"}}),
    [](const ::testing::TestParamInfo<RenderCase>& param) { return std::string(param.param.name); });

TEST(RenderTable, CellsAreTrimmedMarksAndEmptyCellsLeaveNoTrace) {
  const SongTable table = tableOf({
      {"V 1", "b.kar", "/m/", " \tSong\x01 ", "  ", "Comp", "", "12", "01.02.2003", "04:05:06"},
      {"2", "", "", "", "", "", "", "", "", ""},
  });
  // The second row is "2", four spaces of padding and eight separators, twelve spaces in all.
  EXPECT_EQ(linesOf(render(table, TextForm::View)),
            (std::vector<std::string>{"Караоке файлы", "1    /m/b.kar Song  Comp  12 01.02.2003 04:05:06 ",
                                      "2      " + std::string(6, ' '), ""}));
  EXPECT_EQ(linesOf(render(table, TextForm::Save))[0], "1    /m/ \tSong\x01 \t Comp  12 01.02.2003 04:05:06 ")
      << "the title takes the file name's place as it is";
}

TEST(RenderTable, ViewHeadingIsCentredBoldAndRowsHangPastTheirNumber) {
  SongTable table;
  table.setRowCount(10);
  const TextDocument view = render(table, TextForm::View);
  // One heading, ten rows and one closing line.
  ASSERT_EQ(view.paragraphs.size(), 12u);
  EXPECT_EQ(view.paragraphs[0].format.alignment, Alignment::Center);
  EXPECT_TRUE(view.paragraphs[0].runs[0].format.bold);
  const Paragraph& first = view.paragraphs[1];
  // The negative first-line indent cancels the left indent, so the number starts at the margin and
  // wrapped lines start past it.
  EXPECT_EQ(first.format, (ParagraphFormat{Alignment::Left, 14 * 20, -14 * 20, 0}));
  EXPECT_FALSE(first.runs[0].format.bold);
  EXPECT_EQ(view.paragraphs[10].format.leftIndent, 20 * 20) << "two digits";
  EXPECT_EQ(view.paragraphs[11].format, view.paragraphs[10].format) << "the closing lines keep the last format";
}

TEST(RenderTable, PrintLayoutHasIndentsHeightsAndUnderlines) {
  const TextDocument print = render(oneRowTable(), TextForm::Print, {false, true, "c"});
  ASSERT_EQ(print.paragraphs.size(), 6u);
  // at(0) throws on a paragraph without runs, so even the empty lines must carry a run with their
  // character format.
  const auto format = [&](std::size_t line) { return print.paragraphs[line].runs.at(0).format; };
  const ParagraphFormat heading{Alignment::Right, 18 * 20, 2 * 20, 20 * 20};
  for (std::size_t line : {0u, 1u, 2u}) EXPECT_EQ(print.paragraphs[line].format, heading) << line;
  EXPECT_EQ(format(0), (CharFormat{false, false, true, halfPointsOfPixels(11)}));
  EXPECT_EQ(format(1), (CharFormat{false, false, false, halfPointsOfPixels(8)}));
  EXPECT_EQ(format(2), format(1));
  // Print shifts the whole row by 20 and adds the one-digit hang of 14, so the number itself
  // starts at 20.
  EXPECT_EQ(print.paragraphs[3].format, (ParagraphFormat{Alignment::Left, (20 + 14) * 20, -14 * 20, 20 * 20}));
  EXPECT_EQ(format(3), (CharFormat{false, false, false, halfPointsOfPixels(14)}));
  EXPECT_EQ(format(4), format(3));
  EXPECT_EQ(format(5), (CharFormat{false, false, true, halfPointsOfPixels(10)}));
}

}  // namespace
}  // namespace melvorin
