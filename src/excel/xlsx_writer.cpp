#include "excel/xlsx_writer.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <memory>
#include <unordered_map>

#include "excel/palette.h"
#include "excel/worksheet.h"
#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// One format per distinct look, made on first use: a sheet of 45 000 rows has only a few dozen.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* get(const CellFormat& look, std::uint8_t borders) {
    const std::uint64_t key = static_cast<std::uint64_t>(look.fill) | (std::uint64_t{look.bold} << 6) |
                              (std::uint64_t{look.italic} << 7) | (alignCode(look.alignment) << 8) |
                              (std::uint64_t{borders} << 10) |
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(look.fontColor)) << 14);
    auto [place, added] = formats_.try_emplace(key, nullptr);
    if (added) place->second = make(look, borders);
    return place->second;
  }

 private:
  static std::uint64_t alignCode(std::int32_t alignment) {
    switch (alignment) {
      case xl::kRight:
        return 1;
      case xl::kCenter:
        return 2;
      case xl::kLeft:
        return 3;
      default:
        return 0;
    }
  }

  lxw_format* make(const CellFormat& look, std::uint8_t borders) {
    lxw_format* format = workbook_add_format(workbook_);
    if (look.fill != 0) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, static_cast<lxw_color_t>(paletteRgb(look.fill)));
    }
    if (look.bold) format_set_bold(format);
    if (look.italic) format_set_italic(format);
    if (look.fontColor >= 0) format_set_font_color(format, static_cast<lxw_color_t>(colorValueRgb(look.fontColor)));
    static constexpr std::uint8_t aligns[] = {LXW_ALIGN_NONE, LXW_ALIGN_RIGHT, LXW_ALIGN_CENTER, LXW_ALIGN_LEFT};
    if (const auto code = alignCode(look.alignment)) format_set_align(format, aligns[code]);
    const auto line = static_cast<lxw_color_t>(Worksheet::kBorderRgb);
    if (borders & kTopSide) format_set_top(format, LXW_BORDER_THIN), format_set_top_color(format, line);
    if (borders & kBottomSide) format_set_bottom(format, LXW_BORDER_THIN), format_set_bottom_color(format, line);
    if (borders & kLeftSide) format_set_left(format, LXW_BORDER_THIN), format_set_left_color(format, line);
    if (borders & kRightSide) format_set_right(format, LXW_BORDER_THIN), format_set_right_color(format, line);
    return format;
  }

  lxw_workbook* workbook_;
  std::unordered_map<std::uint64_t, lxw_format*> formats_;
};

[[noreturn]] void fail(const std::string& path, lxw_error error) {
  throw Failure::system(error == LXW_ERROR_CREATING_XLSX_FILE ? (errno != 0 ? errno : EIO) : EIO, path);
}

}  // namespace

void writeXlsx(const Worksheet& sheet, const std::string& nativePath) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(nativePath.c_str(), &options);
  if (!workbook) throw Failure::system(errno != 0 ? errno : ENOMEM, nativePath);
  std::unique_ptr<lxw_workbook, WorkbookCloser> owner(workbook);
  const std::string name = cp1251ToUtf8(sheet.name().empty() ? std::string("Sheet1") : sheet.name());
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.c_str());
  FormatCache formats(workbook);

  const lxw_col_t lastColumn = LXW_COL_MAX - 1;
  worksheet_set_column(worksheet, 0, lastColumn, sheet.defaultColumnWidth(), formats.get(sheet.defaultFormat(), 0));
  for (int column = 1; column <= sheet.columnCount(); ++column)
    if (sheet.columnWidth(column) != sheet.defaultColumnWidth())
      worksheet_set_column(worksheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                           sheet.columnWidth(column), formats.get(sheet.defaultFormat(), 0));

  std::string utf8;
  for (int row = 1; row <= sheet.rowCount(); ++row) {
    for (int column = 1; column <= sheet.columnCount(); ++column) {
      const Worksheet::Cell& cell = sheet.cell(row, column);
      const std::uint8_t borders = sheet.borders(row, column);
      const bool plain = cell.format == sheet.defaultFormat() && borders == 0;
      if (cell.text.empty() && plain) continue;
      lxw_format* format = formats.get(cell.format, borders);
      const auto r = static_cast<lxw_row_t>(row - 1);
      const auto c = static_cast<lxw_col_t>(column - 1);
      lxw_error error = LXW_NO_ERROR;
      if (cell.text.empty()) {
        error = worksheet_write_blank(worksheet, r, c, format);
      } else {
        utf8 = cp1251ToUtf8(cell.text);
        error = worksheet_write_string(worksheet, r, c, utf8.c_str(), format);
      }
      if (error != LXW_NO_ERROR) fail(nativePath, error);
    }
  }
  errno = 0;
  const lxw_error closed = workbook_close(owner.release());
  if (closed != LXW_NO_ERROR) fail(nativePath, closed);
}

}  // namespace melvorin
