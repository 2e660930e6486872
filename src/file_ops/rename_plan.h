#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "file_ops/folder_names.h"
#include "model/song_table.h"
#include "platform/file_system.h"
#include "platform/progress_steps.h"

namespace melvorin {

// The three kinds of rename batch; each leaves its own trace in the table's state.
enum class RenameKind { Pass, Complex, Smart };

// What a planned rename will do, in the order the preview lists them: the conflicts first.
enum class RenameOutcome { NameTaken, NameNotAllowed, Renamed, Unchanged };
inline constexpr int kRenameOutcomeCount = 4;

// One file of a batch: its row, the name (Windows-1251) it is to get, and what will come of it.
struct PlannedRename {
  int row = 0;
  std::string newName;
  RenameOutcome outcome = RenameOutcome::Renamed;
  std::string reason;  // Windows-1251; why not, for the two conflicts
};

// A new name-cell text that the batch writes before it renames (the smart rename's prefixes).
struct NameCellText {
  int row = 0;
  std::string text;
};

// A whole batch, decided before anything changes: the preview shows it and runRenamePlan carries out
// exactly this, so that what the preview shows is what happens.
struct RenamePlan {
  RenameKind kind = RenameKind::Pass;
  std::vector<PlannedRename> renames;  // in row order, the order they run in
  std::vector<NameCellText> nameCells;
  // The renamed rows' name cells take their new names (the complex rename).
  bool writeNameCells = false;

  int count(RenameOutcome outcome) const { return counts[static_cast<std::size_t>(outcome)]; }
  std::array<int, kRenameOutcomeCount> counts{};
};

// A file a batch asks to rename: the row, the new name (Windows-1251), and a refusal of the batch's own
// (the complex rename's empty name) that stands for the outcome "name not allowed".
struct RenameRequest {
  int row = 0;
  std::string newName;
  std::optional<std::string> refusal = std::nullopt;
};

// Decides the outcome of each request in turn, as the renames one after another would have it: a name
// that an earlier rename of the batch frees is free, one that it takes is taken; a name that differs from
// the file's only in letter case is free where the file system takes it for the file itself.
RenamePlan planRenames(RenameKind kind, const SongTable& table, FolderNames& names,
                       const std::vector<RenameRequest>& requests, const WorkProgress& progress = {});

// The rename pass's batch: every row whose name (its cell, or `nameCells`' text for the rows it names)
// differs from its disk name and whose file is there.
RenamePlan planRenamePass(RenameKind kind, const SongTable& table, FileSystem& files,
                          std::vector<NameCellText> nameCells = {}, const WorkProgress& progress = {});

// The renames of a plan in the preview's order: conflicts first, then the renames, then the unchanged
// names, each group in row order. Indexes into plan.renames.
std::vector<int> previewOrder(const RenamePlan& plan);

}  // namespace melvorin
