// The text view with a table of 45 002 rows: what an activation in mode 1 does (render, load into the
// shown view, paint), and the print document. Offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextEdit>

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "realistic_catalogue.h"
#include "store/program_settings.h"
#include "text/qt_rich_text.h"
#include "text/text_format_dialog.h"
#include "text/text_view_window.h"
#include "text/word_processor.h"
#include "widgets/page_printer.h"
#include "window_bench.h"

namespace melvorin {
namespace {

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

struct Loaded {
  SongTable table;
  TableState state;
  ProgramSettings settings = defaultSettings("/home/user");
  TForm9 textFormat{settings};
  bench::SilentDialogs dialogs;
  NoPrinter printer;
  NoWordProcessor wordProcessor;
  SystemClock clock;
  TForm8 view{{table, state, settings, textFormat, dialogs, printer, wordProcessor, clock, systemFileSystem(), {}}};

  Loaded() {
    table.fill(bench::realisticRows(), FillMarks::None);
    state.tableShown = true;
    view.show();
    QApplication::processEvents();
  }
};

std::unique_ptr<Loaded> loaded;

Loaded& program() {
  if (!loaded) loaded = std::make_unique<Loaded>();
  return *loaded;
}

void BM_RenderAndLoadIntoTheView(benchmark::State& state) {
  Loaded& p = program();
  for (auto _ : state) {
    loadDocument(*p.view.view().document(), p.view.renderTable(TextForm::View));
    p.view.view().viewport()->repaint();
  }
}
BENCHMARK(BM_RenderAndLoadIntoTheView)->Unit(benchmark::kMillisecond);

void BM_RenderPrintDocument(benchmark::State& state) {
  Loaded& p = program();
  for (auto _ : state) {
    QTextDocument document;
    document.setDefaultFont(viewFont());
    loadDocument(document, p.view.renderTable(TextForm::Print));
    benchmark::DoNotOptimize(document.blockCount());
  }
}
BENCHMARK(BM_RenderPrintDocument)->Unit(benchmark::kMillisecond);

// What a print of the table costs on its thread: the document laid out into pages of a PDF.
void BM_PrintToPdf(benchmark::State& state) {
  Loaded& p = program();
  const QString path = QDir::temp().filePath(QStringLiteral("melvorin-bench-print.pdf"));
  for (auto _ : state) {
    QTextDocument document;
    document.setDefaultFont(viewFont());
    loadDocument(document, p.view.renderTable(TextForm::Print));
    QPdfWriter pdf(path);
    document.print(&pdf);
  }
  QFile::remove(path);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The view's content as the save command writes it.
void BM_DocumentOfTheView(benchmark::State& state) {
  Loaded& p = program();
  loadDocument(*p.view.view().document(), p.view.renderTable(TextForm::View));
  for (auto _ : state) benchmark::DoNotOptimize(documentOf(*p.view.view().document()));
}
BENCHMARK(BM_DocumentOfTheView)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin

int main(int argc, char** argv) {
  return melvorin::bench::runWindowBenchmarks(argc, argv, [] { melvorin::loaded.reset(); });
}
