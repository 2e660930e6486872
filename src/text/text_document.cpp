/*
 * Joins the text of runs, without their formats, for one paragraph or a whole document.
 */
#include "text/text_document.h"

namespace melvorin {

std::string Paragraph::text() const {
  std::string joined;
  for (const TextRun& run : runs) joined += run.text;
  return joined;
}

std::string TextDocument::plainText() const {
  std::string text;
  for (const Paragraph& paragraph : paragraphs) {
    for (const TextRun& run : paragraph.runs) text += run.text;
    // An empty paragraph still gives its line end.
    text += '\n';
  }
  return text;
}

}  // namespace melvorin
