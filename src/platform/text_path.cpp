#include "platform/text_path.h"

#include "platform/cp1251.h"
#include "platform/file_system.h"

namespace melvorin {

std::string nativePathOfText(std::string_view pathCp1251, FileSystem& files) {
  std::string utf8 = cp1251ToUtf8(pathCp1251);
  if (utf8.size() == pathCp1251.size() || files.exists(utf8)) return utf8;  // plain ASCII reads the same either way
  std::string bytes(pathCp1251);
  return files.exists(bytes) ? bytes : utf8;
}

}  // namespace melvorin
