// The rename preview and the undo, on a tree of 45 002 real files: the preview of a complex rename from
// its plan to the shown window, and the undo of a rename batch against the batch itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "bench_tree.h"
#include "file_ops/complex_rename.h"
#include "file_ops/rename_journal.h"
#include "file_ops/rename_pass.h"
#include "file_ops/rename_preview_dialog.h"
#include "file_ops/undo_rename.h"
#include "platform/cp1251.h"
#include "window_bench.h"

namespace melvorin::bench {
namespace {

namespace fs = std::filesystem;

// 45 002 small files in 225 folders, as the big scan tree lays them out; renamed and put back by the
// benchmarks, so a tree of its own.
constexpr TreeShape kRenameTree{"/tmp/melvorin-bench-rename-tree", 15, 14, 45002};

class NoMessages final : public MessageSink {
 public:
  void message(std::string_view) override {}
};

SongTable treeTable() {
  const std::string complete = std::string(kRenameTree.root) + "/.complete-v1";
  if (!fs::exists(complete)) {
    fs::remove_all(kRenameTree.root);
    for (int number = 0; number < kRenameTree.files; ++number) {
      const std::string folder = folderOf(kRenameTree, number);
      fs::create_directories(folder);
      std::ofstream(folder + "/song " + std::to_string(number) + ".kar") << number;
    }
    std::ofstream(complete) << "complete\n";
  }
  std::vector<SongRow> rows;
  for (int number = 0; number < kRenameTree.files; ++number) {
    const std::string folder = folderOf(kRenameTree, number) + "/";
    const std::string name = "song " + std::to_string(number) + ".kar";
    rows.push_back(
        {RowCells{"", name, folder, "Performer " + std::to_string(number % 700) + " - Title " + std::to_string(number)},
         folder + name});
  }
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  return table;
}

struct RenameBench {
  SongTable table = treeTable();
  TableState state;
  NoMessages messages;
  SystemClock clock;
  // A journal of its own, empty at the start.
  std::string journalPath = [] {
    const fs::path folder = fs::temp_directory_path() / "melvorin-bench-journal";
    fs::remove_all(folder);
    return (folder / "rename-journal").string();
  }();
  RenameJournal journal{journalPath, systemFileSystem(), clock};
  RenameContext context{table, state, systemFileSystem(), messages, true, {}, &journal};
};

RenameBench& bench() {
  static RenameBench* shared = new RenameBench;
  return *shared;
}

// Title and old name joined by " -- ": every file gets a new name, each checked against the disk.
void BM_ComplexRenamePreviewShown(benchmark::State& state) {
  RenameBench& b = bench();
  ComplexRenameRequest request;
  request.parts = {NamePart::Title, NamePart::DiskName};
  request.separator = " -- ";
  RenamePreviewDialog preview(b.table);
  for (auto _ : state) {
    preview.showPlan(planComplexRename(b.table, systemFileSystem(), b.state, request, b.clock), {});
    preview.repaint();
    QApplication::processEvents();
    state.PauseTiming();
    preview.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ComplexRenamePreviewShown)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// The planning part of the above alone: what the disk look-ups and the names cost.
void BM_ComplexRenamePlanOnly(benchmark::State& state) {
  RenameBench& b = bench();
  ComplexRenameRequest request;
  request.parts = {NamePart::Title, NamePart::DiskName};
  request.separator = " -- ";
  for (auto _ : state)
    benchmark::DoNotOptimize(planComplexRename(b.table, systemFileSystem(), b.state, request, b.clock));
}
BENCHMARK(BM_ComplexRenamePlanOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void editEveryName(SongTable& table) {
  for (int row = 1; row <= table.rowCount(); ++row)
    table.setCell(kFileNameColumn, row, "x " + std::string(table.diskName(row)));
}

// The batch after the preview: the renames on disk, the journal and the table.
void BM_RenameBatch(benchmark::State& state) {
  RenameBench& b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    editEveryName(b.table);
    const RenamePlan plan = planRenamePass(RenameKind::Pass, b.table, systemFileSystem());
    state.ResumeTiming();
    benchmark::DoNotOptimize(runRenamePlan(b.context, plan));
    state.PauseTiming();
    const UndoneBatch undone = undoLastRenameBatch(b.journal, systemFileSystem());
    takeUndoneRenames(b.table, b.state, systemFileSystem(), undone.renamedBack);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenameBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Its undo: the files back, the journal without the batch, the rows following.
void BM_UndoOfTheBatch(benchmark::State& state) {
  RenameBench& b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    editEveryName(b.table);
    runRenamePlan(b.context, planRenamePass(RenameKind::Pass, b.table, systemFileSystem()));
    state.ResumeTiming();
    const UndoneBatch undone = undoLastRenameBatch(b.journal, systemFileSystem());
    benchmark::DoNotOptimize(takeUndoneRenames(b.table, b.state, systemFileSystem(), undone.renamedBack));
  }
}
BENCHMARK(BM_UndoOfTheBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
}  // namespace melvorin::bench

int main(int argc, char** argv) {
  return melvorin::bench::runWindowBenchmarks(argc, argv, [] {});
}
