#include "file_ops/copy_to_folder.h"

#include <cerrno>

#include "file_ops/row_files.h"
#include "file_ops/row_match.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The row's file and its name as the table shows them: the file on disk while the cells still name it,
// else the folder and name cells.
struct CopySource {
  std::string path;
  std::string name;
};

CopySource sourceOf(const SongTable& table, int row) {
  const std::string_view name = table.cell(kFileNameColumn, row);
  const std::string_view folder = table.cell(kFolderColumn, row);
  if (name == table.diskName(row) && folder == table.storedFolder(row)) {
    std::string path = table.filePath(row);
    return {path, path.substr(nativeFolderOf(table, row).size())};
  }
  return {cp1251ToUtf8(std::string(folder) + std::string(name)), cp1251ToUtf8(name)};
}

bool isChosen(const SongTable& table, int row, const CopyRequest& request, const RowWordMatcher& matcher) {
  if (request.selection == CopyRequest::Selection::Marked) return table.isMarked(row);
  return matcher.matches(table.rowCells(row));
}

}  // namespace

std::string trimmedDestination(const std::string& destination) {
  std::size_t begin = 0;
  std::size_t end = destination.size();
  while (begin < end && isBlank(destination[begin])) ++begin;
  while (end > begin && isBlank(destination[end - 1])) --end;
  return destination.substr(begin, end - begin);
}

CopyResult copyToFolder(const SongTable& table, FileSystem& files, MessageSink& messages, const CopyRequest& request) {
  CopyResult result;
  if (request.selection == CopyRequest::Selection::ByWord && request.word.empty()) {
    messages.message(utf8ToCp1251("Введите искомое слово!"));
    result.noWord = true;
    return result;
  }
  result.folder = trimmedDestination(request.destination);
  const std::string folderWithSlash = result.folder.ends_with('/') ? result.folder : result.folder + "/";
  const RowWordMatcher matcher(request.word, request.matchCase);
  bool folderReady = false;
  for (int row = 1; row <= table.rowCount(); ++row) {
    if (!isChosen(table, row, request, matcher)) continue;
    if (!folderReady) {
      if (!files.isFolder(result.folder)) files.createFolder(result.folder);
      folderReady = true;
    }
    const CopySource source = sourceOf(table, row);
    if (!staysInFolder(source.name)) {
      ++result.failed;
      continue;
    }
    try {
      files.copyNoReplace(source.path, folderWithSlash + source.name);
      ++result.copied;
    } catch (const Failure& failure) {
      ++(failure.error() == EEXIST ? result.alreadyThere : result.failed);
    }
  }
  if (result.failed > 0)
    messages.message(utf8ToCp1251("Не удалось скопировать ") + std::to_string(result.failed) +
                     utf8ToCp1251(" файла(ов)."));
  return result;
}

}  // namespace melvorin
