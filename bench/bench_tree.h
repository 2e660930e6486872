#pragma once

// The karaoke tree the scan benchmarks walk: karaoke files of a few KB and one text file per folder,
// in folders below a root of their own; built once and reused.
#include <filesystem>
#include <fstream>
#include <string>

namespace melvorin::bench {

struct TreeShape {
  const char* root;
  int topFolders;
  int subfoldersEach;  // below each top folder; the top folder holds files too
  int files;
};

// 45 002 files in 225 folders (15 folders of 14 subfolders each), about 200 a folder.
inline constexpr TreeShape kBigTree{"/tmp/melvorin-bench-tree", 15, 14, 45002};
// 20 000 files in 100 folders.
inline constexpr TreeShape kSmallTree{"/tmp/melvorin-bench-tree-20000", 10, 9, 20000};
// 200 000 files in 1 000 folders (40 of 24 subfolders each), for the growth of the cost with the files.
inline constexpr TreeShape kHugeTree{"/tmp/melvorin-bench-tree-200000", 40, 24, 200000};

inline void appendText(std::string& bytes, char type, const std::string& text) {
  bytes += '\0';
  bytes += '\xff';
  bytes += type;
  bytes += static_cast<char>(text.size());
  bytes += text;
}

// A karaoke MIDI file of a few KB: header, a track name, the tagged text lines, then note events.
inline std::string karaokeFile(int number) {
  std::string bytes("MThd\0\0\0\6\0\1\0\2\1\xe0MTrk\0\0\0\0", 22);
  appendText(bytes, '\x03', "Song " + std::to_string(number));
  appendText(bytes, '\x01', "@KMIDI KARAOKE FILE");
  appendText(bytes, '\x01', "@LENGL");
  appendText(bytes, '\x01', "@TPerformer " + std::to_string(number % 700));
  appendText(bytes, '\x01', "@TTitle of song " + std::to_string(number));
  appendText(bytes, '\x01', "@IWords by someone");
  const std::size_t size = 2048 + static_cast<std::size_t>(number % 7) * 512;
  while (bytes.size() < size) {
    bytes += std::string("\x60\x90\x3c\x64\x60\x80\x3c\x00", 8);
  }
  return bytes;
}

inline std::string folderOf(const TreeShape& tree, int number) {
  const int folderCount = tree.topFolders * (1 + tree.subfoldersEach);
  const int folder = number % folderCount;
  const int top = folder / (1 + tree.subfoldersEach);
  const int sub = folder % (1 + tree.subfoldersEach);
  const std::string topPath = std::string(tree.root) + "/artist " + std::to_string(top);
  return sub == 0 ? topPath : topPath + "/album " + std::to_string(sub);
}

// The tree's root, made first if it is not complete.
inline std::string ensureTree(const TreeShape& tree) {
  const std::string complete = std::string(tree.root) + "/.complete-v2";
  if (std::filesystem::exists(complete)) return tree.root;
  std::filesystem::remove_all(tree.root);
  for (int number = 0; number < tree.files; ++number) {
    const std::string folder = folderOf(tree, number);
    if (std::filesystem::create_directories(folder)) {
      std::ofstream(folder + "/notes.txt") << "Scanned from the old collection.\n";
    }
    std::ofstream(folder + "/song " + std::to_string(number) + ".kar", std::ios::binary) << karaokeFile(number);
  }
  std::ofstream(complete) << "complete\n";
  return tree.root;
}

}  // namespace melvorin::bench
