#pragma once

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
};

// The system's default printer.
class DefaultPrinter final : public PagePrinter {
 public:
  void checkReady() const override;
  void print(const QTextDocument& document) override;
};

}  // namespace melvorin
