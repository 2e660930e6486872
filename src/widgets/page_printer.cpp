#include "widgets/page_printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

void DefaultPrinter::checkReady() const {
  if (QPrinterInfo::defaultPrinter().isNull())
    throw Failure::conversion(utf8ToCp1251("Не найден принтер по умолчанию: установите принтер и повторите печать."));
}

void DefaultPrinter::print(const QTextDocument& document) {
  checkReady();
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(QString());
  document.print(&printer);
  if (printer.printerState() == QPrinter::Error) throw Failure::conversion(utf8ToCp1251("Принтер не принял документ."));
}

void DefaultPrinter::print(const QPageSize& size, const std::function<bool(QPagedPaintDevice&)>& paint) {
  checkReady();
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(QString());
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
  if (!paint(printer) || printer.printerState() == QPrinter::Error)
    throw Failure::conversion(utf8ToCp1251("Принтер не принял документ."));
}

}  // namespace melvorin
