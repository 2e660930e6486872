#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/song_table.h"
#include "platform/file_system.h"

namespace melvorin {

// The program's own list file (.mlv): a signature line, the row count (data rows + 1), the column
// count, per data row one line per cell and an empty line, and a trailer line. Windows-1251, CR LF.
inline constexpr std::string_view kListFileSignature = "Melvorin file..";
inline constexpr std::string_view kListFileTrailer = "Russia";

// The data rows of the table, column 0 as shown (marks included). A line break inside a cell is
// written as a space, since the format has no escaping.
std::string encodeListFile(const SongTable& table);
// The same text handed to `write` in pieces of about 256 KiB, so that a big table is never held a second
// time in memory; the writer's failure ends it.
void encodeListFile(const SongTable& table, const PieceWriter& write);

// Writes the file atomically: the old file stays whole when anything fails. A failure is thrown as
// Failure with the whole message to show, the file's name in it.
void writeListFile(const std::string& nativePath, const SongTable& table, FileSystem& files);

// The data rows of a list file encoded one by one as they come, numbered from 1 as a new table numbers
// them, for a command that finds its rows while the file is being made (the scan): no table is built,
// and no row is held beyond its encoded lines. The bytes are those of the same rows in a new table.
class ListFileRows {
 public:
  // The lines of a row but its number, to be added with appendEncoded(): the costly part of the
  // encoding, which any thread may do.
  static void encodeRow(const RowCells& cells, std::string& out);
  static void encodeRow(const std::array<std::string_view, kColumnCount>& cells, std::string& out);
  // Adds a row encoded by encodeRow(), numbered count() + 1.
  void appendEncoded(std::string_view rowLines);
  // The same with column 0's text as given.
  void appendEncoded(std::string_view number, std::string_view rowLines);
  // The whole lines of a row, column 0's text as given.
  static void encodeRow(std::string_view number, const RowCells& cells, std::string& out);
  static void encodeRow(std::string_view number, const std::array<std::string_view, kColumnCount>& cells,
                        std::string& out);
  // Adds `rows` rows encoded whole, one after the other.
  void appendRows(std::string encoded, int rows);
  // The same for lines that are the encoded rows already and stay where they are until the rows are
  // written: they are written from there, not copied.
  void appendRowsInPlace(std::string_view encoded, int rows);
  int count() const { return count_; }
  void encode(const PieceWriter& write) const;

 private:
  struct Piece {
    std::string held;
    std::string_view inPlace;  // when not empty, the piece instead of `held`
  };
  std::vector<Piece> pieces_;  // held ones of about 256 KiB each, so that no growth copies what is held
  int count_ = 0;
};

// Writes the rows as writeListFile writes a table.
void writeListFile(const std::string& nativePath, const ListFileRows& rows, FileSystem& files);

// The cells of one row as read (pointing into the file's bytes); cells beyond ten are dropped.
using ListFileCells = std::array<std::string_view, kColumnCount>;
using ListFileRowHandler = std::function<void(const ListFileCells& cells)>;

// The rows a reader gives cost at most this many bytes of memory per byte of the file, beyond their
// texts; a file of so many nearly empty rows that they would cost more is refused. The smallest real
// row, ten empty cells and the separator with LF line ends, is 11 bytes of the file.
inline constexpr std::size_t kMaxRowMemoryPerFileByte = 10;

// The rows of a whole, well-formed file. A file that cannot be read or is not one throws Failure with
// the whole message to show, before any row is given, so that a caller fills its table only on success.
// Every row has all ten cells; column 0 is the text as read. Lines end with CR LF or LF. The whole
// file is checked before the first row is made: the signature, and counts that can be right (a
// header row, at least one cell per row, a row that fits in the file); a file that ends early gives
// the rows it holds.
std::vector<SongRow> decodeListFile(std::string_view bytes);

// Where each data row of a list file lies in its bytes, found after the same check as decodeListFile
// without making a cell: a caller that reads a few cells of most rows and passes the rest on reads them
// from the bytes when it needs them. The views look into the bytes, which must outlive this.
class ListFileRowPlaces {
 public:
  explicit ListFileRowPlaces(std::string_view bytes);
  std::size_t size() const { return starts_.size() - 1; }
  // The first `count` cells of a row (from 0) as decodeListFile gives them; the others are left empty.
  ListFileCells cells(std::size_t row, std::size_t count = kColumnCount) const;
  std::string_view cell(std::size_t row, std::size_t column) const;
  // The lines of rows [first, end) as the file holds them.
  std::string_view linesOf(std::size_t first, std::size_t end) const;
  // Whether those lines are byte for byte what encoding the rows' cells, numbers as read, writes: then
  // they may be written as they stand.
  bool encodedAlready(std::size_t first, std::size_t end) const;

 private:
  std::string_view row(std::size_t row) const { return linesOf(row, row + 1); }

  std::string_view body_;
  std::vector<std::size_t> starts_;  // of each row in body_, then the end of the last one
  std::int64_t columns_ = 0;
};
std::vector<SongRow> readListFile(const std::string& nativePath, FileSystem& files,
                                  FileSource source = FileSource::RegularFile);

// The bytes of a list file as readListFile reads them, failing as it does.
FileBytes readListBytes(const std::string& nativePath, FileSystem& files, FileSource source = FileSource::RegularFile);

// The same, without holding the rows: after the same check every row is handed to `onRow` in order.
void decodeListFile(std::string_view bytes, const ListFileRowHandler& onRow);
void readListFile(const std::string& nativePath, const ListFileRowHandler& onRow, FileSystem& files,
                  FileSource source = FileSource::RegularFile);

}  // namespace melvorin
