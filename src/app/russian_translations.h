#pragma once

class QCoreApplication;

namespace melvorin {

// Qt's own texts (standard buttons, file dialogs) in Russian, like the rest of the program. False when
// the translation files are not installed.
bool installRussianTranslations(QCoreApplication& application);

}  // namespace melvorin
