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

const NumericDateTimeTexts numericTexts;
const CellTextForms forms{numericTexts, ','};

std::string data(const char* name) { return std::string(MELVORIN_EXCEL_DATA_DIR) + "/" + name; }

CellValue text(std::string value) { return {CellValue::Kind::Text, std::move(value), 0}; }

ImportBlock blockOf(const std::vector<std::vector<std::string>>& rows) {
  ImportBlock block;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c].empty()) continue;
      block.extendTo(static_cast<int>(r + 1), static_cast<int>(c + 1));
      block.addRow(static_cast<int>(r + 1))[c] = text(utf8ToCp1251(rows[r][c]));
    }
  }
  block.extendTo(static_cast<int>(rows.size()), 1);
  return block;
}

TEST(ExcelImport, ExportThenImportGivesTheTableBackRenumberedWithoutMarks) {
  test::TempFolder folder;
  ProgramSettings settings;
  settings.excelUseList1 = true;
  SongTable table = test::tableOfRows(3);
  table.mark(2);
  for (bool rowNumbers : {true, false}) {
    for (bool stamp : {true, false}) {
      settings.excelRowNumbers = rowNumbers;
      settings.excelAddDateTime = stamp;
      const std::string path = folder.file("out.xlsx");
      ASSERT_TRUE(exportXlsx({table, settings, {}, "List1", "List2", "05.01.2004"}, path));
      const ImportedTable imported = importTable(readWorkbook(path), forms);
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
      {"a sheet with one row has no song", {{"Имя файла", "Путь"}}, 0, nullptr},
      {"fewer rows than the trailer needs", {{"Имя файла"}, {"", "Дополнительная информация:"}}, 1, ""},
  };
  for (const Case& c : cases) {
    const ImportedTable imported = importTable(blockOf(c.rows), forms);
    ASSERT_EQ(imported.rows.size(), c.songs) << c.name;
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
  const Case cases[] = {
      {{CellValue::Kind::Number, {}, 1234}, "1234"},      {{CellValue::Kind::Number, {}, -3}, "-3"},
      {{CellValue::Kind::Number, {}, 2.5}, "2,5"},        {{CellValue::Kind::Boolean, {}, 1}, "TRUE"},
      {{CellValue::Kind::Date, {}, 38357}, "05.01.2005"}, {{CellValue::Kind::Date, {}, 38357.5}, "05.01.2005 12:00:00"},
      {{CellValue::Kind::Date, {}, 0.25}, "06:00:00"},    {{CellValue::Kind::Empty, {}, 0}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cellText(c.value, forms), c.expected) << c.expected;
}

// Written by LibreOffice Calc (see data/README.md): texts, a whole and a fractional number, a date
// and a date with a time, a truth value, and a twelfth column that the table has no room for.
TEST(ExcelImport, WorkbooksOfAnotherProgram) {
  for (const char* name : {"calc.xlsx", "calc.xls"}) {
    const ImportBlock block = readWorkbook(data(name));
    EXPECT_EQ(block.rowCount(), 3) << name;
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

TEST(ExcelImport, AFarAwayLastCellCostsNothing) {
  test::TempFolder folder;
  const std::string path = folder.file("far.xlsx");
  test::writeXlsxPackage(path,
                         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Имя файла</t></is></c></row>"
                         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a.kar</t></is></c></row>"
                         "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>far away</t></is></c></row>");
  const ImportBlock block = readWorkbook(path);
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
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name);
    test::writeBytes(path, c.bytes);
    try {
      readWorkbook(path);
      ADD_FAILURE() << c.name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), notAWorkbookMessage(path)) << c.name;
    }
  }
  EXPECT_THROW(readWorkbook(folder.file("absent.xlsx")), Failure);
}

TEST(ExcelImport, RowsInAnyOrderLandInTheirPlace) {
  ImportBlock block;
  const std::vector<std::pair<int, int>> cells = {{5, 1}, {3, 1}, {9, 1}, {3, 2}, {1, 1}};
  for (const auto& [row, column] : cells) {
    block.extendTo(row, column);
    block.addRow(row)[static_cast<std::size_t>(column - 1)] = text(std::to_string(row) + "/" + std::to_string(column));
  }
  EXPECT_EQ(block.rowCount(), 9);
  for (const auto& [row, column] : cells)
    EXPECT_EQ(block.at(row, column).text, std::to_string(row) + "/" + std::to_string(column));
  for (const int row : {2, 4, 8}) EXPECT_EQ(block.at(row, 1).kind, CellValue::Kind::Empty) << row;
}

// Found by fuzzing (see data/README.md): the .xls library reads or writes far past its own buffers on
// these files. Whatever it does then happens in the reading process: the program goes on with a message
// or a block (under the address sanitizer the reading process dies, and the message comes).
TEST(ExcelImport, AWorkbookThatBreaksTheXlsLibraryCostsOnlyTheImport) {
  for (const char* name : {"overread.xls", "fuzzed.xls"}) {
    try {
      const ImportBlock block = readWorkbook(data(name));
      EXPECT_LE(block.columnCount(), ImportBlock::kColumns) << name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), notAWorkbookMessage(data(name))) << name;
    }
  }
  EXPECT_EQ(readWorkbook(data("calc.xls")).rowCount(), 3) << "a sound file reads as before";
}

}  // namespace
}  // namespace melvorin
