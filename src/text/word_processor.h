#pragma once

#include <string>
#include <string_view>

namespace melvorin {

// The desktop's word processor, which stands in for Word's automation server: it shows and prints the
// .docx files the Word commands write. Each throws Failure when it cannot do it, as Word's failures were
// shown.
class WordProcessor {
 public:
  virtual ~WordProcessor() = default;
  virtual void show(const std::string& docxPath) = 0;
  // `plainTextUtf8` is what the document holds, for a printer path that cannot read .docx.
  virtual void print(const std::string& docxPath, std::string_view plainTextUtf8) = 0;
};

}  // namespace melvorin
