/*
 * Checks the text form of list files by encoding tables, decoding bytes, and replacing or reading
 * real files in a temporary folder. The form is a signature line, a row count that includes the
 * header row, a column count, then for each row its cells one per line and a separator line, and a
 * closing trailer. Helpers build tables from literal cells and turn a thrown Failure into an
 * optional message, so a test compares either rows or an error text. Writing goes through a
 * FileSystem argument, which a test can replace.
 */
#include "store/list_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <thread>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "store_test_support.h"
#include "support/delegating_file_system.h"
#include "support/fifo_watchdog.h"

namespace melvorin {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Table rows count from 1, with row 0 for the header, while the vector counts from 0, hence row -
// 1 below. The first column is filled too, so a test can give its own numbers and marks.
SongTable tableOf(const std::vector<RowCells>& rows) {
  SongTable table;
  table.setRowCount(static_cast<int>(rows.size()));
  for (int row = 1; row <= table.rowCount(); ++row)
    for (int column = 0; column < kColumnCount; ++column)
      table.setCell(column, row, rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)]);
  return table;
}

std::vector<RowCells> cellsOf(const std::vector<SongRow>& rows) {
  std::vector<RowCells> cells;
  for (const SongRow& row : rows) cells.push_back(row.cells);
  return cells;
}

// What a read gives: the rows, or the message of its failure.
struct ListFileRead {
  std::vector<SongRow> rows;
  std::optional<std::string> error;
};

// An empty result means that the step succeeded, so the tests assert false on it for success. Only
// Failure is caught; another exception leaves the helper and fails the test by itself.
template <typename Step>
std::optional<std::string> failureOf(Step&& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return failure.text();
  }
  return std::nullopt;
}

ListFileRead decoded(std::string_view bytes) {
  ListFileRead read;
  read.error = failureOf([&] { read.rows = decodeListFile(bytes); });
  return read;
}

// No ListSource is passed, so this reads under the default, which refuses a FIFO, as a test
// further down shows.
ListFileRead readBack(const std::string& path) {
  ListFileRead read;
  read.error = failureOf([&] { read.rows = readListFile(path, systemFileSystem()); });
  return read;
}

std::optional<std::string> written(const std::string& path, const SongTable& table,
                                   FileSystem& files = systemFileSystem()) {
  return failureOf([&] { writeListFile(path, table, files); });
}

const std::string kSignatureError = utf8ToCp1251("Данный файл не является файлом Melvorin.\n\rЛибо файл поврежден.");

// Three lines before the rows, eleven for each row (ten cells and the empty separator) and the
// trailer give 3 + 22 + 1 = 26. The count line says 3 because it includes the header row.
TEST(ListFileEncode, TwoRowsTheSecondMarkedGiveTwentySixCrLfLines) {
  SongTable table = tableOf({{"", "a.kar", "/m/", "Song", "W", "C", "By", "100", "01.02.2003", "04:05:06"},
                             {"", "b.kar", "/m/", "", "", "", "", "7", "", ""}});
  // The first cells start empty: renumber writes 1 and 2 there, and mark then turns the second
  // into "V 2", which the file holds like the text of other cells.
  table.renumber();
  table.mark(2);

  const std::string expected =
      "Melvorin file..\r\n3\r\n10\r\n"
      "1\r\na.kar\r\n/m/\r\nSong\r\nW\r\nC\r\nBy\r\n100\r\n01.02.2003\r\n04:05:06\r\n\r\n"
      "V 2\r\nb.kar\r\n/m/\r\n\r\n\r\n\r\n\r\n7\r\n\r\n\r\n\r\n"
      "Russia\r\n";
  const std::string encoded = encodeListFile(table);
  EXPECT_EQ(encoded, expected);
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '\n'), 26);
}

// A cell takes exactly one line, so a break left inside it would shift the cells after it. CR and
// LF are replaced one for one: "a\r\nb" comes back with two spaces.
TEST(ListFileEncode, LineBreaksInsideCellsBecomeSpaces) {
  const SongTable table = tableOf({{"1", "a\r\nb", "c\rd", "e\nf", "\n", "", "", "", "", ""}});
  const ListFileRead read = decoded(encodeListFile(table));
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.rows.size(), 1u);
  const RowCells expected = {"1", "a  b", "c d", "e f", " ", "", "", "", "", ""};
  EXPECT_EQ(read.rows[0].cells, expected);
}

TEST(ListFileRoundTrip, KeepsMarksEmptyRowsAndEveryByteButLineBreaks) {
  std::string allBytes;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') allBytes += static_cast<char>(b);
  // The loop starts at 1 and leaves out CR and LF, which gives 253 bytes; NUL goes last to make
  // 254. Text handled as a C string would lose it, and the comparison would show that.
  allBytes += '\0';
  const std::vector<RowCells> rows = {
      {"V 1", allBytes, "/music/", utf8ToCp1251("Песня"), "", "", "", "12", "01.01.2001", "00:00:00"},
      {"", "", "", "", "", "", "", "", "", ""},
      {"3", "x.kar", "", "", "", "", "", "", "", allBytes},
  };
  const ListFileRead read = decoded(encodeListFile(tableOf(rows)));
  ASSERT_FALSE(read.error);
  EXPECT_EQ(cellsOf(read.rows), rows);
}

TEST(ListFileDecode, RefusedFilesGiveTheirMessageAndNoRows) {
  struct Case {
    std::string bytes;
    std::string error;
  };
  const std::string notInteger = utf8ToCp1251(" не является целым числом.");
  const auto impossible = [](const char* head, const char* what) {
    return utf8ToCp1251(std::string("Ошибка в файле списка, ") + head + " не может быть числом " + what + ".");
  };
  const std::string tooManyEmptyRows = utf8ToCp1251("Файл списка поврежден: в нем слишком много пустых строк.");
  const std::vector<Case> cases = {
      {"", kSignatureError},
      {"Melvorin file.\r\n2\r\n10\r\n", kSignatureError},
      {"melvorin file..\r\n2\r\n10\r\n", kSignatureError},
      {"\xEF\xBB\xBFMelvorin file..\r\n2\r\n10\r\n", kSignatureError},
      {"Melvorin file.. \r\n2\r\n10\r\n", kSignatureError},
      {"Melvorin file..\r\nabc\r\n10\r\n", utf8ToCp1251("Ошибка в файле списка, строка 2: \"abc\"") + notInteger},
      {"Melvorin file..\r\n 2\r\n10\r\n", utf8ToCp1251("Ошибка в файле списка, строка 2: \" 2\"") + notInteger},
      {"Melvorin file..\r\n2\r\n1O\r\n", utf8ToCp1251("Ошибка в файле списка, строка 3: \"1O\"") + notInteger},
      {"Melvorin file..\r\n2\r\n-\r\n", utf8ToCp1251("Ошибка в файле списка, строка 3: \"-\"") + notInteger},
      {"Melvorin file..\r\n0x10\r\n", utf8ToCp1251("Ошибка в файле списка, строка 2: \"0x10\"") + notInteger},
      {"Melvorin file..", utf8ToCp1251("Ошибка в файле списка, строка 2: \"\"") + notInteger},
      {"Melvorin file..\r\n2\r\n", utf8ToCp1251("Ошибка в файле списка, строка 3: \"\"") + notInteger},
      {"Melvorin file..\r\n" + std::string(100, '7') + "x\r\n",
       utf8ToCp1251("Ошибка в файле списка, строка 2: \"") + std::string(60, '7') + "...\"" + notInteger},
      // Counts that no table has: no header row, no cell per row, a row longer than the whole file.
      {"Melvorin file..\r\n-5\r\n10\r\nx\r\n", impossible("строка 2: \"-5\"", "строк")},
      {"Melvorin file..\r\n0\r\n10\r\n", impossible("строка 2: \"0\"", "строк")},
      {"Melvorin file..\r\n-99999999999999999999\r\n10\r\n",
       impossible("строка 2: \"-99999999999999999999\"", "строк")},
      {"Melvorin file..\r\n3\r\n0\r\nx\r\ny\r\n", impossible("строка 3: \"0\"", "столбцов")},
      {"Melvorin file..\r\n1\r\n-2\r\n", impossible("строка 3: \"-2\"", "столбцов")},
      {"Melvorin file..\r\n3\r\n2000000000\r\nx\r\n", impossible("строка 3: \"2000000000\"", "столбцов")},
      {"Melvorin file..\r\n2\r\n3\r\na\r\nb\r\n", impossible("строка 3: \"3\"", "столбцов")},
      // Rows so short that they would cost far more memory than the file: rows of fewer than ten empty
      // cells with LF, which no table writes.
      {"Melvorin file..\n2000000000\n1\n" + std::string(4000, '\n'), tooManyEmptyRows},
      {"Melvorin file..\n2000000000\n5\n" + std::string(6000, '\n'), tooManyEmptyRows},
  };
  for (const Case& c : cases) {
    const ListFileRead read = decoded(c.bytes);
    EXPECT_EQ(read.error.value_or("(none)"), c.error) << c.bytes;
    EXPECT_TRUE(read.rows.empty()) << c.bytes;
  }
}

TEST(ListFileDecode, ReadsFilesTheProgramDoesNotWrite) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<RowCells> rows;
  };
  // The row count includes the header, so a count of 2 reads one row and stops before the trailer.
  // When the count promises more rows than there are, reading goes on to the end of the file: with
  // a count of 9, "Russia" becomes the first cell of the second row. Cells beyond the tenth are
  // dropped, but their lines are still passed over.
  const std::vector<Case> cases = {
      {"LF line ends, no trailer, last line without end",
       "Melvorin file..\n2\n3\na\nb\nc\n\nRUSSIA",
       {{"a", "b", "c"}}},
      {"row count 1 gives no rows", "Melvorin file..\r\n1\r\n10\r\nx\r\n", {}},
      {"no rows: the column count need not fit", "Melvorin file..\r\n1\r\n10\r\nRussia\r\n", {}},
      {"cells beyond ten are dropped",
       "Melvorin file..\r\n2\r\n12\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n\r\n",
       {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}},
      {"one cell per row", "Melvorin file..\r\n+3\r\n1\r\nx\r\n\r\ny\r\n\r\n", {{"x"}, {"y"}}},
      {"a row cut short is completed",
       "Melvorin file..\r\n4\r\n3\r\n1\r\na\r\nb\r\n\r\n2\r\n",
       {{"1", "a", "b"}, {"2"}}},
      {"the trailer read as a row when rows are missing",
       "Melvorin file..\r\n9\r\n2\r\na\r\nb\r\n\r\nRussia\r\n",
       {{"a", "b"}, {"Russia"}}},
      {"a lone CR stays in the text", "Melvorin file..\r\n2\r\n1\r\na\rb\r\n\r\n", {{"a\rb"}}},
      {"a count beyond 64 bits reads up to the end",
       "Melvorin file..\r\n99999999999999999999999\r\n1\r\na\r\n\r\nb\r\n",
       {{"a"}, {"b"}}},
  };
  for (const Case& c : cases) {
    const ListFileRead read = decoded(c.bytes);
    EXPECT_FALSE(read.error) << c.what;
    EXPECT_EQ(cellsOf(read.rows), c.rows) << c.what;
  }
}

TEST(ListFileDecode, RowsCostABoundedMultipleOfTheFileBeyondTheirTexts) {
  // Empty rows (ten empty cells) as the program writes them, with CR LF, and as an editor may leave
  // them, with LF, are the smallest real rows.
  std::string emptyRows;
  // Each row is eleven CR LF pairs, 22 bytes. The LF form takes 11, half the bytes for the same
  // rows, so it comes closer to the limit; both must still be read whole.
  for (int row = 0; row < 1000; ++row)
    for (int line = 0; line < 11; ++line) emptyRows += "\r\n";
  const std::string programsOwn = "Melvorin file..\r\n1001\r\n10\r\n" + emptyRows + "Russia\r\n";
  const std::string withLf = "Melvorin file..\n1001\n10\n" + std::string(11'000, '\n') + "Russia\n";
  for (const std::string& bytes : {programsOwn, withLf}) {
    const ListFileRead read = decoded(bytes);
    ASSERT_FALSE(read.error) << cp1251ToUtf8(*read.error);
    EXPECT_EQ(read.rows.size(), 1000u);
  }

  // After the program's own file come files that declare far more rows than they hold. The one
  // with a single column and 4000 LF is refused and so counts as zero rows; the bound has to hold
  // either way.
  for (const std::string& bytes :
       {programsOwn, "Melvorin file..\r\n2000000000\r\n10\r\n" + emptyRows,
        "Melvorin file..\n2000000000\n10\n" + std::string(11'000, '\n'),
        "Melvorin file..\n2000000000\n1\n" + std::string(4'000, '\n'),
        "Melvorin file..\n9223372036854775807\n1\n" + std::string(2'000, 'x') + std::string(2'000, '\n')}) {
    const ListFileRead hostile = decoded(bytes);
    // sizeof counts only the fixed part of a row and not its longer texts, whose bytes have to be
    // in the file as well.
    EXPECT_LE(hostile.rows.size() * sizeof(SongRow), kMaxRowMemoryPerFileByte * bytes.size());
  }
}

TEST(ListFileDecode, TheRowHandlerSeesTheRowsTheVectorGets) {
  // Eleven cells per row, and the third row cut short by the end of the file.
  std::string bytes = "Melvorin file..\r\n9\r\n11\r\n";
  // A row takes twelve lines, eleven cells and a separator, so rows start at L0, L12 and L24, and
  // the third has only six cells. The separators hold L11 and L23 here: they are passed over by
  // position, not for being empty.
  for (int line = 0; line < 30; ++line) bytes += "L" + std::to_string(line) + "\r\n";
  const ListFileRead read = decoded(bytes);
  std::vector<RowCells> handed;
  EXPECT_FALSE(
      failureOf([&] { decodeListFile(bytes, [&handed](const ListFileCells& cells) { handed.emplace_back(cells); }); }));
  EXPECT_EQ(handed, cellsOf(read.rows));
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_EQ(handed[2], (RowCells{"L24", "L25", "L26", "L27", "L28", "L29"}));

  // The refused count gives the same message as without a handler, and the handler is not called,
  // so a caller that acts on rows as they come has nothing to undo.
  int calls = 0;
  EXPECT_EQ(failureOf([&] {
              decodeListFile("Melvorin file..\r\n-5\r\n10\r\n", [&calls](const ListFileCells&) { ++calls; });
            }),
            decoded("Melvorin file..\r\n-5\r\n10\r\n").error);
  EXPECT_EQ(calls, 0);
}

TEST(ListFileDecode, BigFilesDecodedInSlicesGiveTheRowsOfTheRowByRowReading) {
  // Several megabytes, so that the rows are decoded in slices whose edges fall anywhere in a row: cells of
  // random lengths, one longer than a slice, CR LF or LF, more or fewer than ten cells, and files that
  // declare fewer rows than they hold or end inside a row.
  struct Case {
    const char* what;
    int columns;
    std::string_view lineEnd;
    int declaredRows;
    bool cutShort;
  };
  const std::vector<Case> cases = {
      {"the program's own form", 10, "\r\n", 30'000, false},
      {"LF and twelve cells, ending inside a row", 12, "\n", 40'000, true},
      {"one cell, fewer rows declared than held", 1, "\r\n", 90'000, false},
      {"three cells with LF", 3, "\n", 1'000'000, true},
  };
  std::mt19937 random(20261219);
  for (const Case& c : cases) {
    std::string bytes = "Melvorin file..\r\n" + std::to_string(c.declaredRows + 1) + "\r\n" + std::to_string(c.columns);
    bytes += c.lineEnd;
    for (int line = 0; bytes.size() < 4'000'000; ++line) {
      const std::size_t length = line == 5'000 ? 1'500'000 : random() % 40;
      for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('a' + random() % 26);
      bytes += c.lineEnd;
    }
    if (c.cutShort) bytes.resize(bytes.size() - 1 - random() % 50);
    const ListFileRead read = decoded(bytes);
    ASSERT_FALSE(read.error) << c.what;
    std::vector<RowCells> handed;
    decodeListFile(bytes, [&handed](const ListFileCells& cells) { handed.emplace_back(cells); });
    // Two empty results would be equal too, so the number of rows is checked before the
    // comparison.
    EXPECT_GT(handed.size(), 1000u) << c.what;
    EXPECT_TRUE(cellsOf(read.rows) == handed) << c.what;
  }
}

TEST(ListFileDecode, RandomBytesAfterAGoodSignatureNeitherCrashNorOverreach) {
  std::mt19937 random(20260101);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = "Melvorin file..\r\n";
    // Even rounds get two counts that parse, with 0 to 39 columns, and so can reach the rows; in
    // odd rounds the random bytes stand where the counts belong.
    if (round % 2 == 0) bytes += std::to_string(random()) + "\r\n" + std::to_string(random() % 40) + "\r\n";
    const std::size_t length = random() % 2000;
    for (std::size_t i = 0; i < length; ++i)
      bytes += static_cast<char>(round % 3 == 0 && i % 7 == 0 ? '\n' : byte(random));
    const ListFileRead read = decoded(bytes);
    if (read.error) {
      EXPECT_TRUE(read.rows.empty());
    }
    // A row of one cell already takes two lines, so the size of the file bounds the rows, however
    // large the declared count is.
    EXPECT_LE(read.rows.size(), bytes.size());
  }
}

TEST(ListFileIo, WritesAndReadsBackAFile) {
  const TempFolder folder;
  const SongTable table = tableOf({{"V 1", "a.kar", "/x/", "", "", "", "", "", "", ""}});
  ASSERT_FALSE(written(folder.file("list.mlv"), table));
  const ListFileRead read = readBack(folder.file("list.mlv"));
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0].cells[0], "V 1");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"list.mlv"});
}

TEST(ListFileIo, AReplacedFileKeepsItsPermissions) {
  test::TempFolder folder;
  const std::string path = folder.file("private.mlv");
  ASSERT_FALSE(written(path, SongTable()));
  // 0600 is narrower than the mode a new file usually gets, so a replacement that did not carry
  // the old mode over would show.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_FALSE(written(path, SongTable()));
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // st_mode also holds the file type; 07777 leaves it out.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST(ListFileIo, FailedWritesLeaveTheOldFileAndNoTemporary) {
  const TempFolder folder;
  writeBytes(folder.file("old.mlv"), "old contents");
  std::filesystem::create_directory(folder.file("folder.mlv"));
  writeBytes(folder.file("folder.mlv/inside"), "kept");
  const SongTable table = tableOf({{"1", std::string(1 << 16, 'x'), "", "", "", "", "", "", "", ""}});

  const std::optional<std::string> intoFolder = written(folder.file("folder.mlv"), table);
  ASSERT_TRUE(intoFolder);
  EXPECT_NE(intoFolder->find(utf8ToCp1251("Не удается записать файл списка")), std::string::npos);
  EXPECT_EQ(readBytes(folder.file("folder.mlv/inside")), "kept");

  const std::optional<std::string> missingFolder = written(folder.file("missing/list.mlv"), table);
  ASSERT_TRUE(missingFolder);
  EXPECT_NE(missingFolder->find(folder.file("missing/list.mlv")), std::string::npos);

  // A file size limit makes the write itself fail half way, even for root.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Crossing the limit raises SIGXFSZ, which by default ends the process; when it is ignored, the
  // write returns an error instead. The cell of 65,536 bytes is far over the limit of 1000, and
  // only the soft limit is lowered, so it can be raised again.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::optional<std::string> tooBig = written(folder.file("old.mlv"), table);
  // Limit and handler go back before anything is checked, because the test's own output could go
  // to a file and meet the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(tooBig);
  EXPECT_EQ(readBytes(folder.file("old.mlv")), "old contents");

  EXPECT_EQ(folder.names(), (std::vector<std::string>{"folder.mlv", "old.mlv"}));
}

// A disk that fills up after the first piece of every file written.
class FullDisk final : public test::DelegatingFileSystem {
 public:
  // Runs the inherited replacement but gives produce a writer of its own: the first piece is
  // passed on, and the second throws ENOSPC out through that replacement. The flag lives in the
  // outer lambda, so it starts afresh for each file, and a save that fits in one piece succeeds.
  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    DelegatingFileSystem::replaceFile(path, [&produce](const PieceWriter& write) {
      bool written = false;
      produce([&](std::string_view piece) {
        if (written) throw Failure::system(ENOSPC, "");
        write(piece);
        written = true;
      });
    });
  }
};

TEST(ListFileIo, ASaveThatFailsPartWayIsReportedAndLeavesTheOldFileWhole) {
  const TempFolder folder;
  writeBytes(folder.file("list.mlv"), "old contents");
  // Each row encodes to 123 bytes (3 + 102 + 8 * 2 + 2), so the file comes to about 369,000 bytes.
  // It has to be large enough for more than one piece, or the full disk would not be met.
  std::vector<RowCells> rows(3000, RowCells{"1", std::string(100, 'x'), "", "", "", "", "", "", "", ""});
  FullDisk disk;

  const std::optional<std::string> error = written(folder.file("list.mlv"), tableOf(rows), disk);

  ASSERT_TRUE(error);
  EXPECT_EQ(*error, utf8ToCp1251("Не удается записать файл списка \"") + folder.file("list.mlv") +
                        "\": " + systemErrorText(ENOSPC));
  EXPECT_EQ(readBytes(folder.file("list.mlv")), "old contents");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"list.mlv"});
}

// A catalogue kept elsewhere and linked into place (a dotfiles setup) stays one file.
TEST(ListFileIo, ASaveThroughALinkWritesItsTargetAndAFailedOneKeepsIt) {
  const TempFolder folder;
  std::filesystem::create_directory(folder.file("kept"));
  writeBytes(folder.file("kept/list.mlv"), "old contents");
  ASSERT_EQ(::symlink("kept/list.mlv", folder.file("list.mlv").c_str()), 0);
  std::vector<RowCells> rows(3000, RowCells{"1", std::string(100, 'x'), "", "", "", "", "", "", "", ""});
  FullDisk full;
  EXPECT_TRUE(written(folder.file("list.mlv"), tableOf(rows), full));
  EXPECT_EQ(readBytes(folder.file("kept/list.mlv")), "old contents");

  test::DelegatingFileSystem disk;
  ASSERT_FALSE(written(folder.file("list.mlv"), tableOf(rows), disk));
  // A rename onto the link itself would put a regular file there and leave the target with its old
  // contents, so both the link and the rows behind it are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.file("list.mlv")));
  EXPECT_EQ(readBack(folder.file("kept/list.mlv")).rows.size(), rows.size());
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"kept", "list.mlv"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("kept")), {}), 1) << "no temporary";
}

TEST(ListFileIo, AnUnreadableFileGivesAnErrorAndNoRows) {
  const TempFolder folder;
  for (const std::string& path : {folder.file("missing.mlv"), folder.path().string()}) {
    const ListFileRead read = readBack(path);
    ASSERT_TRUE(read.error) << path;
    EXPECT_NE(read.error->find(utf8ToCp1251("Не удается прочитать файл списка")), std::string::npos);
    EXPECT_TRUE(read.rows.empty());
  }
}

// A window's open takes only regular files, and says so at once; the shell waits for a FIFO's writer
// and reads what comes (`show <(…)`).
TEST(ListFileIo, AFifoIsRefusedAtOnceForAWindowAndReadForTheShell) {
  const TempFolder folder;
  const std::string fifo = folder.file("fifo.mlv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  {
    // Opening a FIFO for reading normally waits for a writer, so a wrong open would hang here; the
    // watchdog gives it five seconds. Its block ends before the shell's part, where waiting is
    // right.
    const test::FifoWatchdog watchdog({fifo}, std::chrono::seconds(5));
    const ListFileRead read = readBack(fifo);
    EXPECT_FALSE(watchdog.fired()) << "the open waited for a writer";
    ASSERT_TRUE(read.error);
    EXPECT_EQ(*read.error, utf8ToCp1251("Не удается прочитать файл списка \"") + fifo +
                               "\": " + Failure::notRegularFile(fifo).text());
  }
  ASSERT_FALSE(written(folder.file("list.mlv"), tableOf({RowCells{"1", "a.kar", "/m/", "", "", "", "", "", "", ""}})));
  const std::string bytes = readBytes(folder.file("list.mlv"));
  // Each end's open waits for the other, so the writer needs its own thread. The temporary stream
  // closes at the end of the statement, which gives the reader its end of file.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
  const std::vector<SongRow> rows = readListFile(fifo, systemFileSystem(), ListSource::AnyFile);
  writer.join();
  EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
}  // namespace melvorin
