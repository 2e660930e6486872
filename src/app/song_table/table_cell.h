#pragma once

namespace melvorin {

// A cell of the song table: column 0 the numbers and marks, row 0 the headers.
struct TableCell {
  int column = 0;
  int row = 0;
  bool operator==(const TableCell&) const = default;
};

}  // namespace melvorin
