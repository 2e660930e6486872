#pragma once

#include <string>
#include <vector>

#include "platform/folder_listing.h"

namespace melvorin {

// Name order that does not depend on the disk: ASCII letters case folded, then bytewise.
bool precedesInNameOrder(const std::string& a, const std::string& b);

// The folder's entries in name order, as the walk visits them.
std::vector<FolderEntry> entriesInNameOrder(OpenFolder& folder);

}  // namespace melvorin
