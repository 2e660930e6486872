#pragma once

#include <functional>

class QPageSize;
class QPagedPaintDevice;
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

// The system's default printer.
class DefaultPrinter final : public PagePrinter {
 public:
  void checkReady() const override;
  void print(const QTextDocument& document) override;
  void print(const QPageSize& size, const std::function<bool(QPagedPaintDevice&)>& paint) override;
};

}  // namespace melvorin
