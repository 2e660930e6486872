// The main window with a table of 45 002 rows: refresh, switching to a dialog and back, scrolling,
// editing, a change of every row, the start up to a shown main window, a new scan from the folder
// chosen to the rows shown, and a cell of megabytes. Offscreen platform.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/activation_refresh.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/question_dialog.h"
#include "app/start_wizard.h"
#include "bench_tree.h"
#include "cli/cli.h"
#include "platform/cp1251.h"
#include "window_bench.h"

namespace melvorin {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 45002;

using bench::SilentDialogs;

std::vector<SongRow> catalogue() {
  std::vector<SongRow> rows(kRows);
  for (int i = 0; i < kRows; ++i) {
    RowCells& cells = rows[static_cast<std::size_t>(i)].cells;
    cells[kFileNameColumn] = "song_" + std::to_string(i) + ".kar";
    cells[kFolderColumn] = utf8ToCp1251("/home/user/Караоке/Сборник ") + std::to_string(i % 97) + "/";
    cells[kTitleColumn] = utf8ToCp1251("Исполнитель ") + std::to_string(i % 1000) + " - " + std::string(i % 40, 'a');
    cells[kWordsAuthorColumn] = utf8ToCp1251("Автор слов");
    cells[kComposerColumn] = utf8ToCp1251("Композитор");
    cells[kMadeByColumn] = "Karaoke maker " + std::to_string(i % 13);
    cells[kSizeColumn] = std::to_string(20000 + i);
    cells[kDateColumn] = "01.02.2003";
    cells[kTimeColumn] = "12:34:56";
  }
  return rows;
}

fs::path settingsPath() {
  static const fs::path folder = fs::temp_directory_path() / ("melvorin-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder / "prop.dat";
}

// One program with the full table, shown, its first activation (settings, wizard) done.
struct LoadedProgram {
  SilentDialogs dialogs;
  Program program{settingsPath().string(), dialogs, "/home/user"};

  LoadedProgram() {
    program.show();
    program.mainWindow().activationRefresh();
    program.wizard().hide();
    program.mainWindow().table().fill(catalogue(), FillMarks::None);
    program.mainWindow().activationRefresh();
    QApplication::processEvents();
  }
  TForm4& main() { return program.mainWindow(); }
  QTableView& grid() { return *main().findChild<QTableView*>(QStringLiteral("StringGrid1")); }
};

// Made at first use and gone before the application object is.
std::unique_ptr<LoadedProgram> loadedProgram;

LoadedProgram& loaded() {
  if (!loadedProgram) loadedProgram = std::make_unique<LoadedProgram>();
  return *loadedProgram;
}

void BM_ActivationRefresh(benchmark::State& state) {
  LoadedProgram& p = loaded();
  p.program.settings().columnWidthMode = static_cast<std::uint8_t>(state.range(0));
  p.program.settings().storedColumnWidths = {40, 80, 200, 220, 120, 120, 150, 70, 80, 80};
  for (auto _ : state) {
    p.main().activationRefresh();
    p.grid().viewport()->repaint();
  }
  state.SetLabel(state.range(0) == 0 ? "fixed" : state.range(0) == 1 ? "stored" : "widest text");
}
BENCHMARK(BM_ActivationRefresh)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The model's part of the refresh alone, without the grid.
void BM_RefreshTableModelPart(benchmark::State& state) {
  SongTable table;
  table.fill(catalogue(), FillMarks::None);
  TableState tableState;
  std::array<int, 256> advances{};
  for (std::size_t c = 0; c < advances.size(); ++c) advances[c] = 5 + static_cast<int>(c % 5);  // 5 to 9 pixels
  const CharAdvanceMeasure measure(advances);
  const WidthInputs widths{ColumnWidthMode::WidestText, {}, {}, measure, 1};
  for (auto _ : state) benchmark::DoNotOptimize(refreshTable(table, tableState, widths));
}
BENCHMARK(BM_RefreshTableModelPart)->Unit(benchmark::kMillisecond);

// The main window loses activation to a dialog (write-back) and gets it back (refresh).
void BM_SwitchToDialogAndBack(benchmark::State& state) {
  LoadedProgram& p = loaded();
  p.program.settings().columnWidthMode = 2;
  TForm12& dialog = p.program.question();
  QEvent activate(QEvent::WindowActivate);
  QEvent deactivate(QEvent::WindowDeactivate);
  for (auto _ : state) {
    QApplication::sendEvent(&p.main(), &deactivate);
    QApplication::sendEvent(&dialog, &activate);
    QApplication::sendEvent(&dialog, &deactivate);
    QApplication::sendEvent(&p.main(), &activate);
    p.grid().viewport()->repaint();
  }
}
BENCHMARK(BM_SwitchToDialogAndBack)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state) {
  LoadedProgram& p = loaded();
  QScrollBar& bar = *p.grid().verticalScrollBar();
  int position = 0;
  for (auto _ : state) {
    position = (position + bar.pageStep()) % std::max(1, bar.maximum());
    bar.setValue(position);
    p.grid().viewport()->repaint();
  }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

void BM_EditCell(benchmark::State& state) {
  LoadedProgram& p = loaded();
  QAbstractItemModel& model = *p.grid().model();
  const QModelIndex cell = model.index(3, 2);
  int n = 0;
  for (auto _ : state) {
    model.setData(cell, QStringLiteral("Новое название %1").arg(++n), Qt::EditRole);
    p.grid().viewport()->repaint();
  }
}
BENCHMARK(BM_EditCell)->Unit(benchmark::kMicrosecond);

// The menu's new scan of the 45 002-file tree, the folder chooser answering at once, up to the rows painted.
void BM_NewScanInWindow(benchmark::State& state) {
  LoadedProgram& p = loaded();
  p.dialogs.chosenFolder = bench::ensureTree(bench::kBigTree);
  for (auto _ : state) {
    p.main().tableState().modified = false;  // no question before the scan
    p.main().command(QStringLiteral("N4"))->trigger();
    p.grid().viewport()->repaint();
  }
  state.counters["rows"] = p.main().table().rowCount();
  p.dialogs.chosenFolder.reset();
}
BENCHMARK(BM_NewScanInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shell's scan of the same tree, the whole melvorin-cli run, in this program so that the two can be
// measured alternately (--benchmark_enable_random_interleaving=true).
void BM_NewScanInShell(benchmark::State& state) {
  const std::string list = (fs::temp_directory_path() / "melvorin-bench-window-scan.mlv").string();
  const std::vector<std::string> arguments{"scan", bench::ensureTree(bench::kBigTree), "-o", list};
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    if (cli::run(arguments, in, out, err) != cli::kExitOk) state.SkipWithError("the scan failed");
  }
  fs::remove(list);
}
BENCHMARK(BM_NewScanInShell)->Unit(benchmark::kMillisecond)->UseRealTime();

// A command that changes one cell in every row, the grid following the table's notices: in one batch,
// or (for comparison) one notice per cell.
void BM_SetCellInEveryRow(benchmark::State& state) {
  LoadedProgram& p = loaded();
  SongTable& table = p.main().table();
  const bool batched = state.range(0) == 1;
  int n = 0;
  for (auto _ : state) {
    const std::string text = std::to_string(++n);
    std::optional<SongTable::ChangeBatch> batch;
    if (batched) batch.emplace(table);
    for (int row = 1; row <= table.rowCount(); ++row) table.setCell(kSizeColumn, row, text);
    batch.reset();
    p.grid().viewport()->repaint();
  }
  state.SetLabel(batched ? "batched" : "one notice per cell");
}
BENCHMARK(BM_SetCellInEveryRow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// From nothing to a shown main window after its first activation, as at program start.
// A table of three rows, one of whose titles is a text of this many megabytes: the refresh and the
// paint of the grid, which shows only the text's beginning.
void BM_RefreshAndPaintWithAHugeCell(benchmark::State& state) {
  SilentDialogs dialogs;
  Program program(settingsPath().string(), dialogs, "/home/user");
  program.show();
  program.mainWindow().activationRefresh();
  program.wizard().hide();
  std::vector<SongRow> rows = catalogue();
  rows.resize(3);
  rows[1].cells[kTitleColumn] = std::string(static_cast<std::size_t>(state.range(0)) << 20, 'W');
  program.mainWindow().table().fill(std::move(rows), FillMarks::None);
  program.mainWindow().tableState().tableShown = true;
  QTableView& grid = *program.mainWindow().findChild<QTableView*>(QStringLiteral("StringGrid1"));
  for (auto _ : state) {
    program.mainWindow().activationRefresh();
    // Drawn into a picture of its own, since the offscreen window need not be exposed yet.
    benchmark::DoNotOptimize(grid.viewport()->grab());
  }
}
BENCHMARK(BM_RefreshAndPaintWithAHugeCell)->Arg(5)->Arg(50)->ArgName("MB")->Unit(benchmark::kMillisecond);

// A list file of a million rows of a catalogue's cells (about 156 MB), written once as the program
// writes it.
std::string millionRowList() {
  const fs::path path = fs::temp_directory_path() / "melvorin-bench-million.mlv";
  if (fs::exists(path)) return path.string();
  std::ofstream out(path, std::ios::binary);
  constexpr int kMillion = 1'000'000;
  out << "Melvorin file..\r\n" << kMillion + 1 << "\r\n10\r\n";
  for (int i = 0; i < kMillion; ++i) {
    const std::string n = std::to_string(i);
    out << n << "\r\nsong_" << n << ".kar\r\n/home/user/Karaoke/Collection " << i % 97 << "/\r\nPerformer " << i % 1000
        << " - " << std::string(static_cast<std::size_t>(i % 40), 'a') << "\r\nWords\r\nComposer\r\n"
        << "Karaoke maker " << i % 13 << "\r\n"
        << 20000 + i << "\r\n01.02.2003\r\n12:34:56\r\n\r\n";
  }
  out << "Russia\r\n";
  return path.string();
}

// Opening that list through the command, up to the rows shown. Memory: run it alone under /usr/bin/time
// and compare the largest resident size with the file's size.
void BM_OpenMillionRowList(benchmark::State& state) {
  const std::string list = millionRowList();
  SilentDialogs dialogs;
  Program program(settingsPath().string(), dialogs, "/home/user");
  program.show();
  program.mainWindow().activationRefresh();
  program.wizard().hide();
  QTableView& grid = *program.mainWindow().findChild<QTableView*>(QStringLiteral("StringGrid1"));
  for (auto _ : state) {
    dialogs.fileToOpen = list;
    program.mainWindow().command(QStringLiteral("N8"))->trigger();
    benchmark::DoNotOptimize(grid.viewport()->grab());
  }
  state.counters["rows"] = grid.model()->rowCount();
  state.counters["file MB"] = static_cast<double>(fs::file_size(list)) / 1e6;
}
BENCHMARK(BM_OpenMillionRowList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToShownMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    SilentDialogs dialogs;
    Program program(settingsPath().string(), dialogs, "/home/user");
    program.show();
    program.mainWindow().activationRefresh();
    program.mainWindow().repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_StartToShownMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin

int main(int argc, char** argv) {
  return melvorin::bench::runWindowBenchmarks(argc, argv, [] {
    melvorin::loadedProgram.reset();
    std::filesystem::remove_all(melvorin::settingsPath().parent_path());
  });
}
