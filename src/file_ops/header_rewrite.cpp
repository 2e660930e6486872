#include "file_ops/header_rewrite.h"

#include <array>
#include <cerrno>
#include <optional>

#include "file_ops/row_file.h"
#include "model/disk_path.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

// The first bytes of a file that the plan needs, in one read.
std::string readRewriteHead(const ReadOnlyFile& file) {
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kRewriteHeadSize)), '\0');
  head.resize(file.readAt(0, head).size());
  return head;
}

// The plan for texts that leave every column to the tag lines, so that it drops all the lines any
// rewrite may have dropped: two copies of one source give the same plan for it.
HeaderRewritePlan probePlan(const ReadOnlyFile& file) {
  return planHeaderRewrite(readRewriteHead(file), file.size(), HeaderTexts{});
}

bool sameBytesFrom(const ReadOnlyFile& a, std::uint64_t fromA, const ReadOnlyFile& b, std::uint64_t fromB) {
  if (a.size() - fromA != b.size() - fromB) return false;
  std::array<char, 1 << 15> bufferA{}, bufferB{};
  for (std::uint64_t done = 0; fromA + done < a.size();) {
    const std::string_view pieceA = a.readAt(fromA + done, bufferA);
    const std::string_view pieceB = b.readAt(fromB + done, std::span<char>(bufferB.data(), pieceA.size()));
    if (pieceA.empty() || pieceA != pieceB) return pieceA.empty() && pieceB.empty();
    done += pieceA.size();
  }
  return true;
}

// A regular file that a rewrite of `source` made: the same events outside the header texts.
bool isCopyOf(FileSystem& files, const std::string& copyPath, const ReadOnlyFile& source) {
  try {
    const ReadOnlyFile copy = files.openRegular(copyPath, LinkHandling::Refuse);
    const HeaderRewritePlan ofSource = probePlan(source);
    const HeaderRewritePlan ofCopy = probePlan(copy);
    return ofSource.rewritten == ofCopy.rewritten && ofSource.prefix == ofCopy.prefix &&
           sameBytesFrom(source, ofSource.resumeAt, copy, ofCopy.resumeAt);
  } catch (const Failure&) {
    return false;
  }
}

std::string dollarPathOf(const std::string& path) {
  const std::string folder = folderOfPath(path);
  return folder + "$" + path.substr(folder.size());
}

constexpr const char* kNotACopy = "уже есть и сделан не из этого файла, он не заменён";
constexpr const char* kCopiedAsItIs = "; копия записана без изменений";

}  // namespace

FailedFiles HeaderRewriteResult::notRewritten() const {
  FailedFiles files = unchanged;
  files.insert(files.end(), failed.begin(), failed.end());
  return files;
}

HeaderRewriteResult rewriteHeaders(const SongTable& table, FileSystem& files, bool markedOnly,
                                   const WorkProgress& progress) {
  HeaderRewriteResult result;
  ProgressSteps steps(progress, table.rowCount());
  for (int row = 1; row <= table.rowCount(); ++row) {
    steps.advance();
    if (markedOnly && !table.isMarked(row)) continue;
    const std::string path = diskPathOf(table, row, files);
    const std::string copyPath = dollarPathOf(path);
    try {
      std::optional<ReadOnlyFile> opened;
      try {
        opened.emplace(files.openRegular(path, LinkHandling::Follow));
      } catch (const Failure& failure) {
        if (failure.error() == ENOENT) continue;  // gone from the disk
        throw;
      }
      const ReadOnlyFile& source = *opened;
      if (files.exists(copyPath) && !isCopyOf(files, copyPath, source)) {
        result.failed.push_back({path, failureReason(path, copyPath, utf8ToCp1251(kNotACopy))});
        continue;
      }
      const std::string head = readRewriteHead(source);
      const HeaderRewritePlan plan =
          planHeaderRewrite(head, source.size(),
                            {table.cell(kTitleColumn, row), table.cell(kWordsAuthorColumn, row),
                             table.cell(kComposerColumn, row), table.cell(kMadeByColumn, row)});
      // What the head holds beyond the plan's prefix is written from memory; only the rest is read again.
      const std::string start = plan.prefix + head.substr(plan.resumeAt);
      files.replaceFileJoining(copyPath, source.permissions(), start, source, head.size());
      if (plan.rewritten) {
        ++result.rewritten;
        result.cutTexts += plan.cutTexts;
      } else {
        result.unchanged.push_back({path, plan.reason + utf8ToCp1251(kCopiedAsItIs)});
      }
    } catch (const Failure& failure) {
      result.failed.push_back({path, failureReason(path, failure.path(), failure.text())});
    }
  }
  steps.finish();
  return result;
}

std::string headerRewriteFailuresHeading(std::size_t count) {
  return utf8ToCp1251("Заголовки не изменены: ") + std::to_string(count) + utf8ToCp1251(" файла(ов).");
}

std::string headerRewriteDoneLabel(int rewritten, int cutTexts) {
  std::string label = utf8ToCp1251("Записано файлов с новыми заголовками: ") + std::to_string(rewritten);
  if (cutTexts > 0) label += utf8ToCp1251(", укорочено текстов: ") + std::to_string(cutTexts);
  return label;
}

std::string headerRewriteListTableMessage() {
  return utf8ToCp1251(
      "Заголовки не изменены: таблица открыта из файла списка. Выполните новое сканирование, и тексты таблицы "
      "можно будет записать в файлы.");
}

}  // namespace melvorin
