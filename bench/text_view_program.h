#pragma once

// The text view window with the program's state around it and stand-ins for the printer, the word
// processor and the dialogs (the open dialog answers `dialogs.fileToOpen`).
#include <QTextDocument>
#include <string>

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "silent_dialogs.h"
#include "store/program_settings.h"
#include "text/text_format_dialog.h"
#include "text/text_view_window.h"
#include "text/word_processor.h"
#include "widgets/page_printer.h"

namespace melvorin::bench {

class NoPrinter final : public PagePrinter {
 public:
  void checkReady() const override {}
  void print(const QTextDocument&) override {}
  void print(const QPageSize&, const std::function<bool(QPagedPaintDevice&)>&) override {}
};

class NoWordProcessor final : public WordProcessor {
 public:
  void show(const std::string&) override {}
  void print(const std::string&, std::string_view) override {}
};

struct TextViewProgram {
  SongTable table;
  TableState state;
  ProgramSettings settings = defaultSettings("/home/user");
  TForm9 textFormat{settings};
  SilentDialogs dialogs;
  NoPrinter printer;
  NoWordProcessor wordProcessor;
  SystemClock clock;
  TForm8 view{{table, state, settings, textFormat, dialogs, printer, wordProcessor, clock, systemFileSystem(), {}}};
};

}  // namespace melvorin::bench
