/*
 * Checks the order in which sortInNameOrder puts the entries of a folder: by ASCII case-folded
 * name, with ties settled by the raw bytes. Each case lists its names in the expected order; the
 * test scrambles them, sorts them through sortedNames and compares. A second test makes sure that
 * an entry's kind travels with its name.
 */
#include "scan/walk_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace melvorin {
namespace {

// Wraps the names as file entries, since the sort works on entries, and unwraps them in the order
// it left.
std::vector<std::string> sortedNames(std::vector<std::string> names) {
  std::vector<FolderEntry> entries;
  for (std::string& name : names) entries.push_back({std::move(name), EntryKind::File});
  sortInNameOrder(entries);
  std::vector<std::string> sorted;
  for (FolderEntry& entry : entries) sorted.push_back(std::move(entry.name));
  return sorted;
}

struct OrderCase {
  const char* what;
  std::vector<std::string> expected;  // in name order
};

// Letters fold to lower case: "_" (0x5F) comes before "Ax" because it is compared with "a" (0x61),
// not "A" (0x41). The raw bytes decide only between names equal after folding, so "B.kar" precedes
// "b.kar".
TEST(NameOrderTest, FoldsAsciiLettersThenBreaksTiesBytewise) {
  const std::vector<OrderCase> cases = {
      {"case folded, upper case first on a tie", {"a.kar", "B.kar", "b.kar", "C.kar"}},
      {"a tie decided at the first differing byte", {"Ab", "aB", "ab"}},
      {"a folded prefix before its longer names", {"ab", "AB.kar", "ab.kar", "abc"}},
      {"a prefix before longer names whatever their case", {"A", "a", "aB", "AbC"}},
      {"punctuation between the cases is compared with the folded letters", {"[x", "_x", "`x", "Ax", "ax", "{x"}},
      {"digits and spaces before letters", {" z", "1 z", "9", "Z"}},
      {"bytes above ASCII after it, not folded, unsigned",
       {"z", "\x7f", "\xc0", "\xc3\x84", "\xc3\xa4", "\xe0", "\xff"}},
      {"bytes above ASCII are not folded", {"a\xc9", "A\xe9", "a\xe9"}},
      {"long names differing far from the start",
       {"PERFORMER - TITLE 1.kar", "Performer - Title 1.kar", "performer - title 1.KAR", "Performer - Title 1.kar2",
        "Performer - Title 10.kar", "Performer - Title\xc0.kar"}},
      {"no name", {}},
  };
  for (const OrderCase& c : cases) {
    std::vector<std::string> shuffled = c.expected;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reversing and then rotating by half gives an order that is neither sorted nor simply
    // backwards: a b c d becomes d c b a, then b a d c. The empty case passes through unchanged.
    std::rotate(shuffled.begin(), shuffled.begin() + static_cast<std::ptrdiff_t>(shuffled.size() / 2), shuffled.end());
    EXPECT_THAT(sortedNames(shuffled), ::testing::ElementsAreArray(c.expected)) << c.what;
  }
}

// The three kinds differ, so a name that moved without its kind would show. "A" and "a" tie when
// folded, which covers the tie-break as well.
TEST(NameOrderTest, KeepsEachEntrysKindWithItsName) {
  std::vector<FolderEntry> entries = {{"b", EntryKind::Folder}, {"A", EntryKind::Other}, {"a", EntryKind::File}};
  sortInNameOrder(entries);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "A");
  EXPECT_EQ(entries[0].kind, EntryKind::Other);
  EXPECT_EQ(entries[1].name, "a");
  EXPECT_EQ(entries[1].kind, EntryKind::File);
  EXPECT_EQ(entries[2].name, "b");
  EXPECT_EQ(entries[2].kind, EntryKind::Folder);
}

}  // namespace
}  // namespace melvorin
