#pragma once

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <optional>
#include <string>
#include <vector>

#include "widgets/page_printer.h"

namespace melvorin::test {

// A word of a PDF page as poppler's pdftotext places it, in points from the page's top left.
struct PdfWord {
  QString text;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double height() const { return bottom - top; }
};

// Prints `document` as the program prints on paper (a printer of high resolution), into a PDF file.
inline void printToPdf(const QTextDocument& document, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printAsOnScreen(document, printer);
}

// The words of a PDF file in reading order; none when pdftotext is not installed.
inline std::optional<std::vector<PdfWord>> pdfWords(const std::string& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(tool, {QStringLiteral("-bbox"), QString::fromStdString(path), QStringLiteral("-")});
  process.waitForFinished();
  const QString page = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfWord> words;
  for (const QRegularExpressionMatch& match : word.globalMatch(page))
    words.push_back({match.captured(5), match.captured(1).toDouble(), match.captured(2).toDouble(),
                     match.captured(3).toDouble(), match.captured(4).toDouble()});
  return words;
}

}  // namespace melvorin::test
