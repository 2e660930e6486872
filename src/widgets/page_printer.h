#pragma once

#include <functional>

class QPageSize;
class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace melvorin {

// Where the program's printed pages go: the default printer; a PDF file in tests.
class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  // Throws the Failure that print() would give when there is nothing to print on.
  virtual void checkReady() const = 0;
  // No dialog, an empty job title. Throws Failure when the pages cannot be printed.
  virtual void print(const QTextDocument& document) = 0;
  // Sheets of `size` drawn by `paint`, the origin at a sheet's corner; `paint` gives false when the
  // device refused a sheet. Throws Failure.
  virtual void print(const QPageSize& size, const std::function<bool(QPagedPaintDevice&)>& paint) = 0;
};

// Prints `document` as the screen shows it, on a page 2 cm in from the printer's margins: its layout
// (font heights given in pixels, indents, margins) is made at the screen's 96 dots per inch and scaled
// to the printer's resolution as a whole. Left to lay itself out on the printer, a document takes
// pixels for the printer's own, and a printer of 1200 dots per inch shrinks them twelve times.
void printAsOnScreen(const QTextDocument& document, QPrinter& printer);

// The system's default printer.
class DefaultPrinter final : public PagePrinter {
 public:
  void checkReady() const override;
  void print(const QTextDocument& document) override;
  void print(const QPageSize& size, const std::function<bool(QPagedPaintDevice&)>& paint) override;
};

}  // namespace melvorin
