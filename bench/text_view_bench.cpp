// The text view with a table of 45 002 rows: what an activation in mode 1 does (render, load into the
// shown view, paint), and the print document. Offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextEdit>

#include "realistic_catalogue.h"
#include "text/qt_rich_text.h"
#include "text_view_program.h"
#include "window_bench.h"

namespace melvorin {
namespace {

struct Loaded : bench::TextViewProgram {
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
