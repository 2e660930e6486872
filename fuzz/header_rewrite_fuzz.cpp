/*
 * Plans a header rewrite for arbitrary bytes with four fixed texts, then joins the planned prefix
 * to the rest of the input and extracts the texts again; a mismatch traps.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_ops/header_rewrite_plan.h"
#include "scan/extractor.h"

// Any file: the plan reads it without fault, and a copy it plans reads back the texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const melvorin::HeaderRewritePlan plan = melvorin::planHeaderRewrite(file.substr(0, melvorin::kRewriteHeadSize), size,
                                                                       {"Title", "Words", "Music", "Maker"});
  if (!plan.rewritten) return 0;
  // Equal to size is allowed, as substr then gives an empty tail; beyond it substr would throw.
  if (plan.resumeAt > size) __builtin_trap();
  const std::string copy = plan.prefix + std::string(file.substr(plan.resumeAt));
  const melvorin::ExtractedTexts texts = melvorin::extractTexts(copy);
  if (texts != melvorin::ExtractedTexts{"Title", "Words", "Music", "Maker"}) __builtin_trap();
  return 0;
}
