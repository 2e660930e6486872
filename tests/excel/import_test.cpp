// The import: workbooks read back into the table, ours and other programs'.
#include <gtest/gtest.h>

#include <filesystem>

#include "excel/excel_export.h"
#include "excel/excel_test_support.h"
#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "excel/xlsx_package.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"
#include "store/program_settings.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

// The import runs in two steps, and the tests enter at either one: readWorkbook turns an .xls or
// .xlsx file into an ImportBlock of typed cells, and importTable turns the block into headers and
// song rows, dropping the number column and the export's trailer. Rules about rows are tested on
// blocks built in memory, and file formats on stored workbooks or small packages written on the
// spot. Round trips through the exporter tie both directions together. Unreadable files must end
// in a Failure. Expected texts are mostly converted to cp1251, the table's encoding.
const NumericDateTimeTexts numericTexts;
// The comma is the decimal separator for the whole file, hence "2,5" in the expectations. Stands
// after numericTexts because globals of one file are initialised in the order of their definition.
const CellTextForms forms{numericTexts, ','};

std::string data(const char* name) { return std::string(MELVORIN_EXCEL_DATA_DIR) + "/" + name; }

// The text must already be in cp1251; the number is left at 0.
CellValue text(std::string value) { return {CellValue::Kind::Text, std::move(value), 0}; }

// Builds a block from UTF-8 rows. Rows and columns of the block count from 1, but the row that
// addRow returns is indexed from 0.
ImportBlock blockOf(const std::vector<std::vector<std::string>>& rows) {
  ImportBlock block;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // An empty string adds no cell, so it reads as Empty, like a cell missing from a file.
      if (rows[r][c].empty()) continue;
      block.extendTo(static_cast<int>(r + 1), static_cast<int>(c + 1));
      block.addRow(static_cast<int>(r + 1))[c] = text(utf8ToCp1251(rows[r][c]));
    }
  }
  // Counts rows at the end that hold only empty strings, which the loop above skips.
  block.extendTo(static_cast<int>(rows.size()), 1);
  return block;
}

TEST(ExcelImport, ExportThenImportGivesTheTableBackRenumberedWithoutMarks) {
  test::TempFolder folder;
  ProgramSettings settings;
  settings.excelUseList1 = true;
  SongTable table = test::tableOfRows(3);
  // The marked row is the one whose number column is checked at the end.
  table.mark(2);
  // Without the stamp the export writes no heading, and without row numbers it has no number
  // column, so the four passes cover both trailer forms with both column offsets. The first list's
  // text is on, so there is something to drop in each pass.
  for (bool rowNumbers : {true, false}) {
    for (bool stamp : {true, false}) {
      settings.excelRowNumbers = rowNumbers;
      settings.excelAddDateTime = stamp;
      const std::string path = folder.file("out.xlsx");
      ASSERT_TRUE(exportXlsx({table, settings, {}, "List1", "List2", "05.01.2004"}, path, systemFileSystem()));
      const ImportedTable imported = importTable(readWorkbook(path), forms);
      // A trailer taken for songs would raise this count.
      ASSERT_EQ(imported.rows.size(), 3u) << rowNumbers << stamp;
      EXPECT_EQ(imported.headers[kFileNameColumn], table.cell(kFileNameColumn, 0));
      for (int row = 1; row <= 3; ++row)
        for (int column = 1; column < kColumnCount; ++column)
          EXPECT_EQ(imported.rows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column)],
                    table.cell(column, row));
      EXPECT_EQ(imported.rows[1].cells[kNumberColumn], "") << "numbers and marks are not kept";
    }
  }
}

TEST(ExcelImport, OffsetAndTrailerRules) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::size_t songs;
    const char* firstFileName;
  };
  // The first row is always the header and never a song. The heading takes the empty row above it
  // and the row below it along: 5 rows less header and 3 give 1 song, and with the heading last, 5
  // less header and 2 give 2. Without a heading, two empty rows followed by a row with an empty
  // column 1 are dropped: 6 less header and 3 give 2. If that column is filled, all 5 rows stay. A
  // path that merely contains part of the heading drops nothing.
  const std::vector<Case> cases = {
      {"a foreign first row is the header row", {{"Song", "Folder"}, {"a.kar", "/m/"}}, 1, "a.kar"},
      {"A1 \"#\" is the number column", {{"#", "Name"}, {"1", "a.kar"}}, 1, "a.kar"},
      {"a path holding \" информ\" keeps its songs",
       {{"Имя файла", "Путь"}, {"a.kar", "/x/"}, {"b.kar", "/x/"}, {"c.kar", "/ информ/"}, {"d.kar", "/x/"}},
       4,
       "a.kar"},
      {"the export's heading drops three rows",
       {{"Имя файла"}, {"a.kar"}, {"", ""}, {"", "Дополнительная информация:"}, {"", "05.01.2004"}},
       1,
       "a.kar"},
      {"the heading last: the stamp and the texts were empty",
       {{"Имя файла"}, {"a.kar"}, {"b.kar"}, {""}, {"", "Дополнительная информация:"}},
       2,
       "a.kar"},
      {"without the stamp: two empty rows and the list texts",
       {{"Имя файла"}, {"a.kar"}, {"b.kar"}, {""}, {""}, {"", "Коллекция", "Made in Earth"}},
       2,
       "a.kar"},
      {"texts under two empty rows with column 1 filled are songs",
       {{"Имя файла"}, {"a.kar"}, {"b.kar"}, {""}, {""}, {"c.kar", "Коллекция"}},
       5,
       "a.kar"},
      {"a sheet with one row has no song", {{"Имя файла", "Путь"}}, 0, nullptr},
      {"fewer rows than the trailer needs", {{"Имя файла"}, {"", "Дополнительная информация:"}}, 1, ""},
  };
  for (const Case& c : cases) {
    const ImportedTable imported = importTable(blockOf(c.rows), forms);
    ASSERT_EQ(imported.rows.size(), c.songs) << c.name;
    // A null name means that no row exists to look at; an empty one is compared, and so checks a
    // song without a file name.
    if (c.firstFileName) {
      EXPECT_EQ(imported.rows[0].cells[kFileNameColumn], c.firstFileName) << c.name;
    }
  }
}

TEST(ExcelImport, CellTextsByKind) {
  struct Case {
    CellValue value;
    std::string expected;
  };
  // A date is a count of days whose fraction is the time of day: 38357.5 is noon on 05.01.2005. A
  // value below 1 has no day and gives the time alone, 0.25 being 06:00:00. A whole date shows no
  // time, and large whole numbers are written out without an exponent.
  const Case cases[] = {
      {{CellValue::Kind::Number, {}, 1234}, "1234"},
      {{CellValue::Kind::Number, {}, -3}, "-3"},
      {{CellValue::Kind::Number, {}, 2.5}, "2,5"},
      {{CellValue::Kind::Boolean, {}, 1}, "TRUE"},
      {{CellValue::Kind::Date, {}, 38357}, "05.01.2005"},
      {{CellValue::Kind::Date, {}, 38357.5}, "05.01.2005 12:00:00"},
      {{CellValue::Kind::Date, {}, 0.25}, "06:00:00"},
      {{CellValue::Kind::Empty, {}, 0}, ""},
      {{CellValue::Kind::Number, {}, 1000000}, "1000000"},
      {{CellValue::Kind::Number, {}, 123456789012}, "123456789012"},
      {{CellValue::Kind::Boolean, {}, 0}, "FALSE"},
  };
  for (const Case& c : cases) EXPECT_EQ(cellText(c.value, forms), c.expected) << c.expected;
}

// Written by LibreOffice Calc (see data/README.md): texts, a whole and a fractional number, a date
// and a date with a time, a truth value, and a twelfth column that the table has no room for.
TEST(ExcelImport, WorkbooksOfAnotherProgram) {
  for (const char* name : {"calc.xlsx", "calc.xls"}) {
    const ImportBlock block = readWorkbook(data(name));
    EXPECT_EQ(block.rowCount(), 3) << name;
    // Ten columns are the table's nine and a possible number column, so the reader stops there
    // whether or not the sheet has one.
    EXPECT_EQ(block.columnCount(), 10) << name;
    const ImportedTable imported = importTable(block, forms);
    ASSERT_EQ(imported.rows.size(), 2u) << name;
    const RowCells& first = imported.rows[0].cells;
    EXPECT_EQ(first[kFileNameColumn], "song.kar") << name;
    EXPECT_EQ(first[kTitleColumn], utf8ToCp1251("Песня")) << name;
    EXPECT_EQ(first[kSizeColumn], "1234") << name;
    EXPECT_EQ(first[kDateColumn], "05.01.2004") << name;
    EXPECT_EQ(first[kTimeColumn], "05.01.2004 14:07:09") << name;
    EXPECT_EQ(imported.rows[1].cells[kSizeColumn], "2,5") << name;
    EXPECT_EQ(imported.headers[kFileNameColumn], utf8ToCp1251("Имя файла")) << name;
  }
}

// Workbooks of other writers (see data/README.md): formulas with the values they last gave, truth
// values, a cell of 9 000 characters (continued records in .xls), dates of the 1904 date system, ISO
// dates, a literal escape, merged cells and a second sheet.
TEST(ExcelImport, WhatSpreadsheetsWrite) {
  // In cp1251 a character is one byte, so the size checked below is also the number of characters.
  // The cell is this text followed by 9000 more.
  const std::string longText = utf8ToCp1251("Длинная ячейка ");
  struct Case {
    const char* name;
    // A null entry stands for the long cell, which is checked by its length and its beginning.
    std::vector<std::vector<const char*>> rows;  // from the second row, table columns 1 to 5
  };
  const Case cases[] = {
      {"spreadsheet_values.xlsx",
       {{"a.kar", "42", "TRUE", "05.01.2004", "Привет, мир"}, {"merged", "", "FALSE", "1000000", nullptr}}},
      // LibreOffice stores 0 as the text formula's last value in .xls; the number formula keeps 42.
      {"spreadsheet_values.xls",
       {{"a.kar", "42", "TRUE", "05.01.2004", "0"}, {"merged", "", "FALSE", "1000000", nullptr}}},
      {"openpyxl.xlsx",
       {{"a.kar", "TRUE", "05.01.2004 14:07:09", nullptr, "1000000"},
        {"merged", "FALSE", "05.01.2004", "A stays", "2,5"}}},
      {"xlwt.xls", {{"a.kar", "TRUE", "05.01.2004", nullptr, "1000000"}, {"merged", "FALSE", "", "", "2,5"}}},
  };
  for (const Case& c : cases) {
    const ImportedTable imported = importTable(readWorkbook(data(c.name)), forms);
    // The workbooks may hold more rows than are listed; only the listed ones are compared.
    ASSERT_GE(imported.rows.size(), c.rows.size()) << c.name;
    EXPECT_EQ(imported.headers[kFileNameColumn], utf8ToCp1251("Имя файла")) << c.name;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      for (std::size_t column = 0; column < c.rows[r].size(); ++column) {
        // Table column 0 is the number column, so the first listed text belongs to column 1.
        const std::string_view cell = imported.rows[r].cells[column + 1];
        if (c.rows[r][column] == nullptr) {
          EXPECT_EQ(cell.size(), longText.size() + 9000) << c.name << " row " << r + 1;
          EXPECT_EQ(cell.substr(0, longText.size()), longText) << c.name;
        } else {
          EXPECT_EQ(cell, utf8ToCp1251(c.rows[r][column])) << c.name << " row " << r + 1 << " column " << column + 1;
        }
      }
    }
  }
}

// Cases no writer at hand makes on demand, in hand-made packages.
TEST(ExcelImport, XlsxValueForms) {
  test::TempFolder folder;
  const std::string path = folder.file("made.xlsx");
  // A cell's style is a position in cellXfs: 1 leads to format 22, a date with a time, and 3 to
  // format 14, a date. Style 2 leads to a format whose "d" is quoted and therefore literal, so
  // 38357 in G2 must stay a number.
  const std::string styles =
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"&quot;d&quot;0\"/></numFmts>"
      "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"22\"/><xf numFmtId=\"164\"/>"
      "<xf numFmtId=\"14\"/></cellXfs>";
  // Cells of type "s" name these by position. The runs "ru" and "n" join to "run" without the
  // phonetic text. In the third, _x0001_ becomes the byte 1, and _x005F_ becomes an underscore
  // that must not start a new escape, leaving "_x0041_" as text.
  const std::string strings =
      "<si><t>plain</t></si>"
      "<si><r><t>ru</t></r><r><t>n</t></r><rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
      "<si><t>c_x0001_d_x005F_x0041_</t></si>";
  // An empty type leaves the t attribute out, which makes the value a plain number.
  auto cell = [](const char* at, const char* type, const char* value, int style = 0) {
    return std::string("<c r=\"") + at + "\" s=\"" + std::to_string(style) + "\"" + (*type ? " t=\"" : "") + type +
           (*type ? "\"" : "") + "><v>" + value + "</v></c>";
  };
  const std::string row2 = "<row r=\"2\">" + cell("A2", "s", "0") + cell("B2", "s", "1") + cell("C2", "s", "2") +
                           cell("D2", "b", "1") + cell("E2", "b", "0") + cell("F2", "", "38357.5", 1) +
                           cell("G2", "", "38357", 2) + cell("H2", "d", "2004-01-05T14:07:09") +
                           cell("I2", "d", "14:07:09") + cell("J2", "", "1000000") + "</row>";
  const std::string head = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Имя файла</t></is></c></row>";
  const std::string row3 = "<row r=\"3\">" + cell("A3", "", "36529", 3) + "</row>";
  // Serial numbers shift by 1462 days between the two date systems: 36529 is 04.01.2000 in one and
  // 05.01.2004 in the other. The ISO dates in H2 and I2 carry their own date or time and stay the
  // same.
  for (bool date1904 : {false, true}) {
    test::writeXlsxPackage(path, head + row2 + row3, styles, strings, date1904 ? "<workbookPr date1904=\"1\"/>" : "");
    const ImportedTable imported = importTable(readWorkbook(path), forms);
    ASSERT_EQ(imported.rows.size(), 2u);
    const RowCells& cells = imported.rows[0].cells;
    // The third text is split into two literals because a hexadecimal escape would otherwise take
    // the following "d" as one more digit.
    const std::vector<std::string> expected = {"plain",
                                               "run",
                                               "c\x01"
                                               "d_x0041_",
                                               "TRUE",
                                               "FALSE",
                                               date1904 ? "06.01.2009 12:00:00" : "05.01.2005 12:00:00",
                                               "38357",
                                               "05.01.2004 14:07:09",
                                               "14:07:09"};
    for (std::size_t c = 0; c < expected.size(); ++c) EXPECT_EQ(cells[c + 1], expected[c]) << date1904 << " " << c + 1;
    EXPECT_EQ(imported.rows[1].cells[kFileNameColumn], date1904 ? "05.01.2004" : "04.01.2000")
        << "1904: four years and a day";
  }
}

// Every byte value in a cell, and texts that read like the workbook's escapes, come back exactly.
TEST(ExcelImport, ExportThenImportGivesEveryByteBack) {
  test::TempFolder folder;
  const std::string path = folder.file("bytes.xlsx");
  std::vector<SongRow> rows;
  auto add = [&rows](std::string text) {
    SongRow row;
    // The filled file name keeps a row from being taken for an empty one or for part of the
    // trailer, whatever its folder text is.
    row.cells.set(kFileNameColumn, "row");
    row.cells.set(kFolderColumn, text);
    rows.push_back(std::move(row));
  };
  // Each byte stands at the beginning and at the end of a text, where trimming or a special case
  // for the edges would show.
  for (int byte = 0; byte < 256; ++byte)
    add(std::string(1, static_cast<char>(byte)) + "x" + std::string(1, static_cast<char>(byte)));
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  add(all);
  // Texts that look like escapes must be escaped themselves when written, or the import would
  // decode them. A carriage return needs it too, since an XML parser turns "\r\n" into "\n".
  for (const char* text : {"_x0041_", "_x005F_", "a_x00e9_b", "_x12345_", "]]>", " lead and trail ", "\r\n", "_x"})
    add(text);
  // A cell of megabytes, read on across the import's buffers and read-ahead chunks.
  std::string huge;
  while (huge.size() < (3 << 20)) huge += all;
  // The text is 256 bytes long and repeated 12288 times, which makes exactly 3 MiB.
  add(huge);
  SongTable table;
  // Fills from a copy, because the original rows are compared with the result at the end.
  table.fill(std::vector<SongRow>(rows), FillMarks::None);
  table.renumber();
  ProgramSettings settings;
  ASSERT_TRUE(exportXlsx({table, settings, {}, "", "", "stamp"}, path, systemFileSystem()));
  const ImportedTable imported = importTable(readWorkbook(path), forms);
  // The stamp adds a trailer below the 266 rows, and it must be dropped again.
  ASSERT_EQ(imported.rows.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    EXPECT_EQ(imported.rows[r].cells[kFolderColumn], rows[r].cells[kFolderColumn]) << "row " << r + 1;
}

TEST(ExcelImport, AFarAwayLastCellCostsNothing) {
  test::TempFolder folder;
  const std::string path = folder.file("far.xlsx");
  test::writeXlsxPackage(path,
                         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Имя файла</t></is></c></row>"
                         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a.kar</t></is></c></row>"
                         "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>far away</t></is></c></row>");
  const ImportBlock block = readWorkbook(path);
  // The cell at XFD1048576 is the last one a sheet can have. It lies beyond the tenth column, so
  // it is skipped and does not stretch the block to its row either.
  EXPECT_EQ(block.rowCount(), 2);
  EXPECT_EQ(block.columnCount(), 10);
  EXPECT_EQ(importTable(block, forms).rows.size(), 1u);
}

TEST(ExcelImport, DamagedOrForeignFilesFailWithTheirMessage) {
  test::TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text.xls", "not a workbook at all"},
      {"cut.xlsx", std::string("PK\x03\x04", 4) + "truncated zip"},
  };
  // The damage must be reported as a Failure whose text names this very path. Returning normally
  // is recorded as an error, and an exception of another type leaves the lambda and fails the
  // test.
  auto expectDamaged = [](const std::string& path) {
    try {
      readWorkbook(path);
      ADD_FAILURE() << path;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), notAWorkbookMessage(path)) << path;
    }
  };
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name);
    test::writeBytes(path, c.bytes);
    expectDamaged(path);
  }
  // Sheets whose XML is not well-formed: tags that do not pair, an entity XML does not predefine, a
  // byte that is not UTF-8.
  for (const char* sheetData : {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</is></t></c></row>",
                                "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&e;</t></is></c></row>",
                                "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xC3(</t></is></c></row>"}) {
    const std::string path = folder.file("malformed.xlsx");
    // Only the sheet's XML is broken here. In the last of the three, \xC3 announces a two-byte
    // character, but "(" cannot be its second byte.
    test::writeXlsxPackage(path, sheetData);
    expectDamaged(path);
  }
  // For a file that does not exist only the type of the exception is fixed, not its message.
  EXPECT_THROW(readWorkbook(folder.file("absent.xlsx")), Failure);
}

TEST(ExcelImport, RowsInAnyOrderLandInTheirPlace) {
  ImportBlock block;
  // Row 3 comes twice, with other rows between: the second addRow must return the row already
  // there, or its first cell would be lost. The last cell, in row 1, must not shrink the block.
  const std::vector<std::pair<int, int>> cells = {{5, 1}, {3, 1}, {9, 1}, {3, 2}, {1, 1}};
  for (const auto& [row, column] : cells) {
    block.extendTo(row, column);
    block.addRow(row)[static_cast<std::size_t>(column - 1)] = text(std::to_string(row) + "/" + std::to_string(column));
  }
  EXPECT_EQ(block.rowCount(), 9);
  for (const auto& [row, column] : cells)
    EXPECT_EQ(block.at(row, column).text, std::to_string(row) + "/" + std::to_string(column));
  // Rows within the count that were never added read as empty cells.
  for (const int row : {2, 4, 8}) EXPECT_EQ(block.at(row, 1).kind, CellValue::Kind::Empty) << row;
}

// Found by fuzzing the .xls library this program once used (see data/README.md): damaged files that
// the import reads as a block or reports as damaged, in the reading process either way.
TEST(ExcelImport, AWorkbookThatBreaksTheXlsLibraryCostsOnlyTheImport) {
  for (const char* name : {"overread.xls", "fuzzed.xls"}) {
    // Both outcomes pass: a block within the column limit, or the usual message for a damaged
    // file.
    try {
      const ImportBlock block = readWorkbook(data(name));
      EXPECT_LE(block.columnCount(), ImportBlock::kColumns) << name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), notAWorkbookMessage(data(name))) << name;
    }
  }
  // Read in the same process after the damaged files, so anything they left behind in the reader
  // would show here.
  EXPECT_EQ(readWorkbook(data("calc.xls")).rowCount(), 3) << "a sound file reads as before";
}

}  // namespace
}  // namespace melvorin
