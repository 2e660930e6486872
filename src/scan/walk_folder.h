#pragma once

#include <vector>

#include "platform/folder_listing.h"

namespace melvorin {

// Name order that does not depend on the disk: ASCII letters case folded, then bytewise.
void sortInNameOrder(std::vector<FolderEntry>& entries);

// The folder's entries in name order, as the walk visits them.
std::vector<FolderEntry> entriesInNameOrder(OpenFolder& folder);

}  // namespace melvorin
