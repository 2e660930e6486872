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
// Where a list file may come from: a window takes only regular files, so that a FIFO picked by mistake
// cannot freeze it; the shell also reads pipes and FIFOs (`show <(…)`), waiting for their writer.
enum class ListSource { RegularFile, AnyFile };
std::vector<SongRow> readListFile(const std::string& nativePath, FileSystem& files,
                                  ListSource source = ListSource::RegularFile);

// The same, without holding the rows: after the same check every row is handed to `onRow` in order.
void decodeListFile(std::string_view bytes, const ListFileRowHandler& onRow);
void readListFile(const std::string& nativePath, const ListFileRowHandler& onRow, FileSystem& files,
                  ListSource source = ListSource::RegularFile);

}  // namespace melvorin
