/*
 * Opens a document through the desktop launcher, and prints it either by running LibreOffice on
 * the file or by laying out its plain text with Qt. A launch or a run that fails becomes a Failure
 * with a message in Windows-1251.
 */
#include "text/desktop_word_processor.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

// Printing a long catalogue takes LibreOffice a while; a hung one must not hang the program for ever.
constexpr int kPrintTimeoutMs = 5 * 60 * 1000;

}  // namespace

void DesktopWordProcessor::show(const std::string& docxPath) {
  if (launcher_.open(docxPath) != LaunchResult::Started)
    throw Failure::conversion(utf8ToCp1251("Не удалось открыть документ: нет программы для документов Word."));
}

void DesktopWordProcessor::print(const std::string& docxPath, std::string_view plainTextUtf8) {
  printer_.checkReady();
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) {
    QTextDocument document(QString::fromUtf8(plainTextUtf8.data(), static_cast<qsizetype>(plainTextUtf8.size())));
    printer_.print(document);
    return;
  }
  QProcess process;
  process.start(office, {QStringLiteral("--headless"), QStringLiteral("-p"), QString::fromStdString(docxPath)});
  // The wait gives false both when the program did not start and when it is still running after
  // the time limit; a crash or a non-zero exit code ends in the same Failure.
  if (!process.waitForFinished(kPrintTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    process.kill();
    throw Failure::conversion(utf8ToCp1251("LibreOffice не смог напечатать документ."));
  }
}

}  // namespace melvorin
