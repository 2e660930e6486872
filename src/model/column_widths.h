#pragma once

#include <array>
#include <string_view>

#include "model/song_table.h"
#include "model/widest_texts.h"

namespace melvorin {

using ColumnWidthArray = std::array<int, kColumnCount>;

enum class ColumnWidthMode : int { Fixed = 0, Stored = 1, WidestText = 2 };

inline constexpr ColumnWidthArray kFixedColumnWidths = {40, 90, 140, 190, 155, 155, 200, 100, 101, 101};

// Wider than any screen shows; a stored width beyond it (a damaged or hostile settings file) would only
// make the header's paint crawl.
inline constexpr int kMaxStoredColumnWidth = 8192;

// Sums one advance per byte: fast enough to measure every cell of a large table at each refresh.
class CharAdvanceMeasure final : public TextWidthMeasure {
 public:
  explicit CharAdvanceMeasure(const std::array<int, 256>& advances);
  int width(std::string_view text) const override;
  int widestCharacter() const override { return widest_; }

 private:
  std::array<int, 256> advances_;
  int widest_ = 0;
};

struct ColumnLayout {
  ColumnWidthArray widths{};
  // Characters of the widest text (header included) of columns 1 to 9; index 0 is unused.
  std::array<int, kColumnCount> widestTextLengths{};
};

// Widths of the ten columns by the width mode. `current` gives column 0 in the widest-text mode. A
// width that is not above 0 (stored or current) takes the fixed mode's width; a stored one above
// kMaxStoredColumnWidth is cut to it.
// The widest-text lengths are computed in every mode; among equally wide cells the upper one counts.
// The rows' widest texts are taken from the table when it holds them as found by `measure`.
ColumnLayout layoutColumns(const SongTable& table, ColumnWidthMode mode, const ColumnWidthArray& stored,
                           const ColumnWidthArray& current, const TextWidthMeasure& measure, int gridLineWidth);

// What a layout needs from the window: the width mode, the stored widths, the grid's current ones and
// how it measures texts.
struct WidthInputs {
  ColumnWidthMode mode = ColumnWidthMode::WidestText;
  ColumnWidthArray stored{};
  ColumnWidthArray current{};
  const TextWidthMeasure& measure;
  int gridLineWidth = 1;
};

}  // namespace melvorin
