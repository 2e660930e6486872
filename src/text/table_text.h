#pragma once

#include <array>
#include <ctime>
#include <string>

#include "model/column_widths.h"
#include "model/song_table.h"
#include "platform/date_time_texts.h"
#include "text/text_document.h"

namespace melvorin {

// The three settings of the text format dialog that the rendering reads.
struct TextRenderOptions {
  bool addDateTime = false;
  bool addCaption = false;
  // Windows-1251, as the dialog's combo box shows it.
  std::string caption;
};

// What the rendering takes besides the table: the settings, the local time and the platform's texts.
struct TextRenderContext {
  TextRenderOptions options;
  std::time_t now = 0;
  const MonthNames& shortMonthNames;
  // The width in pixels of a row number in "MS Sans Serif" 11 pixels high: the hanging indent of a row.
  const TextWidthMeasure& numberWidth;
};

enum class TextForm {
  View,   // shown in the text view, and what Word gets
  Save,   // written to a file by "Сохранить в текстовом формате"
  Print,  // printed
};

// The table's data rows as text: one paragraph per row with the heading and closing lines of the form.
// Paragraph and character attributes carry over from one line to the next until changed, as they do
// when lines are added to a rich-text editor.
TextDocument renderTable(const SongTable& table, TextForm form, const TextRenderContext& context);

// Digits 6 pixels wide, as in "MS Sans Serif" 11 pixels high: the measure where no font is at hand.
const TextWidthMeasure& sansSerifDigitWidth();

}  // namespace melvorin
