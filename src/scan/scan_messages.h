#pragma once

#include <string>

// The texts a scan reports to the user, Windows-1251.
namespace melvorin {

// The status line after a scan or an open: "Обработано и помещено в таблицу N файла(ов)".
std::string processedFilesStatus(int rowCount);

// Shown when the walk stopped at the listing limit.
std::string tooManyFoldersMessage();

// The error label after a scan that stopped at a file it could not read.
std::string scanReadFailureLabel();

}  // namespace melvorin
