/*
 * Decides, without changing disk or table, what should happen to each requested rename.
 * planRenamePass turns rows whose name differs from the disk name into requests, and planRenames
 * runs them in order through decide. NamesInUse carries the effect of earlier renames to later
 * ones, so the order of requests matters. previewOrder then groups the finished plan by outcome.
 */
#include "file_ops/rename_plan.h"

#include <cerrno>
#include <unordered_map>

#include "file_ops/rename_row_file.h"
#include "file_ops/row_file.h"
#include "model/disk_path.h"
#include "platform/cp1251.h"
#include "platform/failed_files.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

// The longest name a Linux file system holds, in bytes.
constexpr std::size_t kMaxNameBytes = 255;

// Which names the batch has freed or taken so far; the disk answers for the others.
class NamesInUse {
 public:
  // Each accepted rename records two names, the one freed and the one taken.
  NamesInUse(FolderNames& names, std::size_t renames) : names_(names) { changed_.reserve(2 * renames); }

  bool taken(const std::string& from, const std::string& to) {
    // The batch's own changes outrank the disk, which does not show them yet. After b to c is
    // planned, a to b is allowed; in the opposite order a to b is refused.
    if (const auto known = changed_.find(to); known != changed_.end()) return known->second;
    // A target that exists but is the very file being renamed is no clash.
    return names_.exists(to) && !names_.files().sameFile(from, to);
  }
  void move(std::string from, std::string to) {
    changed_.insert_or_assign(std::move(from), false);
    changed_.insert_or_assign(std::move(to), true);
  }

 private:
  FolderNames& names_;
  std::unordered_map<std::string, bool> changed_;
};

PlannedRename decide(const SongTable& table, NamesInUse& inUse, FolderNames& names, const RenameRequest& request) {
  PlannedRename planned{request.row, request.newName, RenameOutcome::Renamed, {}};
  const auto refuse = [&planned](RenameOutcome outcome, std::string reason) {
    planned.outcome = outcome;
    planned.reason = std::move(reason);
    return planned;
  };
  if (request.refusal) return refuse(RenameOutcome::NameNotAllowed, *request.refusal);
  if (!staysInFolder(request.newName))
    return refuse(RenameOutcome::NameNotAllowed, utf8ToCp1251("Недопустимое имя файла: \"") + request.newName + "\"");
  std::string from = diskPathOf(table, request.row, names.files());
  std::string to = folderOfPath(from) + nativeNameFor(table, request.row, from, request.newName);
  if (from == to) return refuse(RenameOutcome::Unchanged, {});
  // Counts only the bytes after the last slash: "/m/a.mid" gives 8 - 2 - 1 = 5.
  if (to.size() - to.rfind('/') - 1 > kMaxNameBytes)
    return refuse(RenameOutcome::NameNotAllowed, failureReason(from, to, systemErrorText(ENAMETOOLONG)));
  if (inUse.taken(from, to)) return refuse(RenameOutcome::NameTaken, failureReason(from, to, systemErrorText(EEXIST)));
  // Only accepted renames are recorded, so a refused one keeps its old name occupied. Both paths
  // are moved from here and cannot be used afterwards.
  inUse.move(std::move(from), std::move(to));
  return planned;
}

}  // namespace

RenamePlan planRenames(RenameKind kind, const SongTable& table, FolderNames& names,
                       const std::vector<RenameRequest>& requests, const WorkProgress& progress) {
  RenamePlan plan;
  plan.kind = kind;
  plan.renames.reserve(requests.size());
  NamesInUse inUse(names, requests.size());
  ProgressSteps steps(progress, static_cast<int>(requests.size()));
  for (const RenameRequest& request : requests) {
    steps.advance();
    plan.renames.push_back(decide(table, inUse, names, request));
    ++plan.counts[static_cast<std::size_t>(plan.renames.back().outcome)];
  }
  steps.finish();
  return plan;
}

RenamePlan planRenamePass(RenameKind kind, const SongTable& table, FileSystem& files,
                          std::vector<NameCellText> nameCells, const WorkProgress& progress) {
  FolderNames names(files);
  std::vector<RenameRequest> requests;
  auto nextCell = nameCells.begin();
  for (int row = 1; row <= table.rowCount(); ++row) {
    std::string_view name = table.cell(kFileNameColumn, row);
    // The cells must be sorted by ascending row: the iterator advances only on a match, so one out
    // of order would block those after it.
    if (nextCell != nameCells.end() && nextCell->row == row) name = (nextCell++)->text;
    if (name == table.diskName(row)) continue;
    // Rows whose file is gone get no request and so appear in no count.
    if (!names.exists(diskPathOf(table, row, files))) continue;
    requests.push_back({row, std::string(name)});
  }
  RenamePlan plan = planRenames(kind, table, names, requests, progress);
  plan.nameCells = std::move(nameCells);
  return plan;
}

// A stable counting sort. Counts of 2 and 1 give starts 0 and 2; outcomes 1, 0, 0 then give the
// order 1, 2, 0. The counts must agree with the renames, or indexes would collide or leave the
// vector.
std::vector<int> previewOrder(const RenamePlan& plan) {
  std::array<int, kRenameOutcomeCount> start{};
  for (int outcome = 1; outcome < kRenameOutcomeCount; ++outcome)
    start[static_cast<std::size_t>(outcome)] =
        start[static_cast<std::size_t>(outcome - 1)] + plan.counts[static_cast<std::size_t>(outcome - 1)];
  std::vector<int> order(plan.renames.size());
  for (std::size_t i = 0; i < plan.renames.size(); ++i)
    order[static_cast<std::size_t>(start[static_cast<std::size_t>(plan.renames[i].outcome)]++)] = static_cast<int>(i);
  return order;
}

}  // namespace melvorin
