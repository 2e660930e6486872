#pragma once

#include <array>
#include <cstddef>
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
  int count() const { return count_; }
  void encode(const PieceWriter& write) const;

 private:
  std::vector<std::string> pieces_;  // of about 256 KiB each, so that no growth copies what is held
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
// The same rows as cells that look into `bytes`, without copying a text.
std::vector<ListFileCells> decodeListFileCells(std::string_view bytes);
std::vector<SongRow> readListFile(const std::string& nativePath, FileSystem& files,
                                  FileSource source = FileSource::RegularFile);

// The bytes of a list file as readListFile reads them, failing as it does.
FileBytes readListBytes(const std::string& nativePath, FileSystem& files, FileSource source = FileSource::RegularFile);

// The same, without holding the rows: after the same check every row is handed to `onRow` in order.
void decodeListFile(std::string_view bytes, const ListFileRowHandler& onRow);
void readListFile(const std::string& nativePath, const ListFileRowHandler& onRow, FileSystem& files,
                  FileSource source = FileSource::RegularFile);

}  // namespace melvorin
