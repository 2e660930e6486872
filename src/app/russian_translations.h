#pragma once

class QCoreApplication;

namespace melvorin {

// Qt's own texts (standard buttons, file dialogs) in Russian, like the rest of the program, with the few
// words Qt's catalogue lacks carried by the program itself. False when Qt's translation files are not
// installed.
bool installRussianTranslations(QCoreApplication& application);

}  // namespace melvorin
