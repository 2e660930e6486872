/*
 * Prints documents and custom-drawn sheets on the system's default printer. Both print methods
 * first check that a printer exists, then turn an error state of the printer into a Failure.
 * Documents go through printAsOnScreen, which lays them out at screen resolution.
 */
#include "widgets/page_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

constexpr int kScreenDotsPerInch = 96;
constexpr double kPageMarginInches = 2 / 2.54;

}  // namespace

void printAsOnScreen(const QTextDocument& document, QPrinter& printer) {
  // Page size and margin are set on a clone, so the caller's document keeps its layout.
  const std::unique_ptr<QTextDocument> page(document.clone());
  // A document with a page size is laid out in its own pixels and printed through a scaled painter.
  page->setPageSize(printer.pageLayout().paintRectPixels(kScreenDotsPerInch).size());
  QTextFrameFormat frame = page->rootFrame()->frameFormat();
  frame.setMargin(kPageMarginInches * kScreenDotsPerInch);
  page->rootFrame()->setFrameFormat(frame);
  page->print(&printer);
}

void DefaultPrinter::checkReady() const {
  if (QPrinterInfo::defaultPrinter().isNull())
    throw Failure::conversion(utf8ToCp1251("Не найден принтер по умолчанию: установите принтер и повторите печать."));
}

void DefaultPrinter::print(const QTextDocument& document) {
  checkReady();
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(QString());
  printAsOnScreen(document, printer);
  // QTextDocument's print returns nothing, so the printer's state is the only sign of failure.
  if (printer.printerState() == QPrinter::Error) throw Failure::conversion(utf8ToCp1251("Принтер не принял документ."));
}

void DefaultPrinter::print(const QPageSize& size, const std::function<bool(QPagedPaintDevice&)>& paint) {
  checkReady();
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(QString());
  printer.setFullPage(true);
  // Zero margins on a full page put the painter's origin at the sheet's corner.
  printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
  if (!paint(printer) || printer.printerState() == QPrinter::Error)
    throw Failure::conversion(utf8ToCp1251("Принтер не принял документ."));
}

}  // namespace melvorin
