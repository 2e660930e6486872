#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace melvorin::test {

// A karaoke file head with a title and a performer line, different for every `number`.
inline std::string karaokeHead(int number) {
  const auto text = [](char type, const std::string& value) {
    return std::string("\0\xff", 2) + type + static_cast<char>(value.size()) + value;
  };
  return std::string("MThd\0\0\0\6\0\1\0\1\1\xe0MTrk\0\0\0\0", 22) + text('\x03', "Song " + std::to_string(number)) +
         text('\x01', "@TPerformer " + std::to_string(number % 7));
}

// What a generated tree holds.
struct TreeRecipe {
  unsigned seed = 1;
  int folders = 30;  // below the root, nested at random
  int maxFilesPerFolder = 12;
  // Karaoke files (numbered in the order they are made) that are links to a file that cannot be read.
  std::vector<int> unreadable;
};

// A tree of nested folders with karaoke files, other files, dot-dot names and entries that are not
// files, the same for the same recipe.
inline void makeGeneratedTree(const std::string& root, const TreeRecipe& recipe) {
  std::mt19937 random(recipe.seed);
  const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
  const auto pick = [&random](const std::vector<std::string>& names) { return names[random() % names.size()]; };
  const std::vector<std::string> folderNames{"Rock", "pop", "Pop", "80s", "Zeta", "alpha", "..old", "Misc"};
  std::vector<std::string> folders{root};
  for (int i = 0; i < recipe.folders; ++i) {
    const std::string parent = folders[random() % folders.size()];
    const std::string name = pick(folderNames) + " " + std::to_string(i);
    folders.push_back(parent + "/" + name);
    std::filesystem::create_directory(folders.back());
  }
  int karaoke = 0;
  int other = 0;
  for (const std::string& folder : folders) {
    const int files = static_cast<int>(random() % static_cast<unsigned>(recipe.maxFilesPerFolder + 1));
    for (int i = 0; i < files; ++i) {
      const std::string number = std::to_string(karaoke + other);
      if (chance(20)) {
        writeBytes(folder + "/" + (chance(50) ? "notes " : "..notes ") + number + ".txt", "notes");
        ++other;
      } else if (chance(5)) {
        std::filesystem::create_symlink(folder + "/missing", folder + "/dangling " + number + ".kar");
        ++other;
      } else {
        const std::string name = folder + "/" + (chance(10) ? ".." : "") + (chance(30) ? "Song " : "song ") + number +
                                 (chance(20) ? ".KAR" : ".kar");
        if (std::find(recipe.unreadable.begin(), recipe.unreadable.end(), karaoke) != recipe.unreadable.end()) {
          std::filesystem::create_symlink(kUnreadableFile, name);
        } else {
          writeBytes(name, karaokeHead(karaoke));
        }
        ++karaoke;
      }
    }
  }
}

}  // namespace melvorin::test
