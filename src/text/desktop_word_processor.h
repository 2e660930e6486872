#pragma once

#include "platform/desktop_launcher.h"
#include "text/word_processor.h"
#include "widgets/page_printer.h"

namespace melvorin {

// Shows a document through `launcher`, with the application the desktop has for .docx files. Prints
// through LibreOffice (soffice --headless -p) when it is installed, else the plain text through `printer`;
// with no printer installed, printing fails either way.
class DesktopWordProcessor final : public WordProcessor {
 public:
  DesktopWordProcessor(PagePrinter& printer, DesktopLauncher& launcher) : printer_(printer), launcher_(launcher) {}
  void show(const std::string& docxPath) override;
  void print(const std::string& docxPath, std::string_view plainTextUtf8) override;

 private:
  PagePrinter& printer_;
  DesktopLauncher& launcher_;
};

}  // namespace melvorin
