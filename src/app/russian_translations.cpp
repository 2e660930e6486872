/*
 * Installs two translators for Qt's own texts: a small table of words built in here and Qt's
 * Russian catalogue.
 */
#include "app/russian_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <cstring>

namespace melvorin {

namespace {

// The words Qt's own Russian catalogue lacks: the file chooser's type column names files and folders
// through QAbstractFileIconProvider, which the catalogue does not hold.
class MissingQtWords final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // No file is loaded into this translator, so the base class would report it as empty although it
  // has words.
  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    struct Word {
      const char* context;
      const char* source;
      const char* russian;
    };
    // "%1" has to stay in the translation: Qt puts the file's suffix in its place.
    static constexpr std::array<Word, 5> kWords = {{
        {"QAbstractFileIconProvider", "Folder", "Папка"},
        {"QAbstractFileIconProvider", "Drive", "Диск"},
        {"QAbstractFileIconProvider", "%1 File", "Файл %1"},
        {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
        {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
    }};
    if (context == nullptr || sourceText == nullptr) return {};
    for (const Word& word : kWords)
      if (std::strcmp(context, word.context) == 0 && std::strcmp(sourceText, word.source) == 0)
        return QString::fromUtf8(word.russian);
    // A null string means "not known here", and Qt goes on to the next translator.
    return {};
  }
};

}  // namespace

bool installRussianTranslations(QCoreApplication& application) {
  // Qt asks the translator installed last first, so the catalogue takes precedence and this table
  // fills its gaps. It stays installed even when the catalogue fails to load.
  QCoreApplication::installTranslator(new MissingQtWords(&application));
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace melvorin
