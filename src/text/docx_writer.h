#pragma once

#include <string>
#include <string_view>

namespace melvorin {

// A Word document (Office Open XML, .docx) of plain text: one paragraph per line, tabs kept. UTF-8 in;
// characters that XML 1.0 cannot hold (most control characters, which file names may contain) are left
// out and broken UTF-8 becomes U+FFFD, so that every word processor opens the result. Throws Failure
// when the package cannot be built.
std::string docxPackage(std::string_view plainTextUtf8);

}  // namespace melvorin
