#pragma once

#include <string>
#include <vector>

namespace melvorin {

struct ProgramSettings;

// The two lists of the Excel export's additional texts ("Выбор из списка №1" and "№2"), UTF-8, in
// their order; the dialog's combo boxes show them.
const std::vector<std::string>& exportList1Items();
const std::vector<std::string>& exportList2Items();

// What the two boxes show on a first start, before any item is chosen (UTF-8).
inline constexpr const char* kExportList1BuiltInText = "Коллекция";
inline constexpr const char* kExportList2BuiltInText = "Made in Earth";

// What the two boxes show for the settings alone, without a dialog (Windows-1251): the chosen item;
// with no item chosen, the built-in text of a first start, or nothing once a file was loaded.
std::string exportListText(const std::vector<std::string>& items, int index, const char* builtInText, bool loaded);

}  // namespace melvorin
