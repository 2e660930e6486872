/*
 * Holds the fixed texts of two choice lists and turns a stored choice into the text to show. The
 * lists are UTF-8, while exportListText() returns Windows-1251, so the conversion happens at that
 * one point. A choice is a position counted from 0, which makes the order of the items part of
 * their meaning.
 */
#include "store/export_lists.h"

#include "platform/cp1251.h"

namespace melvorin {

const std::vector<std::string>& exportList1Items() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Adding or removing an item in the middle changes what the later positions mean:
  // "Коллекция" is at 16.
  static const std::vector<std::string> items = {";o) !!!",
                                                 "Advanced music",
                                                 "For me!",
                                                 "For You!",
                                                 "Love",
                                                 "Rules",
                                                 "Russia",
                                                 "Super",
                                                 "The Best of The Best",
                                                 "В подарок",
                                                 "Джаз",
                                                 "Для души",
                                                 "Для тела",
                                                 "Женщинам",
                                                 "Избранное",
                                                 "Иностанные песни",
                                                 "Коллекция",
                                                 "Лучшее",
                                                 "Лучшее из лчших",
                                                 "Любовь",
                                                 "Мазовая музыка",
                                                 "Мужчинам",
                                                 "Поп",
                                                 "Прикольная музыка",
                                                 "Продвинутая музыка",
                                                 "Рок",
                                                 "Россия",
                                                 "Русские песни",
                                                 "Сборник",
                                                 "Супер сборник",
                                                 "Танцуют все!"};
  return items;
}

// The "o" before "гром" is a Latin letter.
const std::vector<std::string>& exportList2Items() {
  // The three literals without commas between them join into one item, at position 5; a comma
  // there would split it and shift the items after it.
  static const std::vector<std::string> items = {"Made in Earth",
                                                 "Made in Russia",
                                                 "Made in USSR",
                                                 "That's all!!!",
                                                 "Всем привет!",
                                                 "Всем, всем, всем наи"
                                                 "o"
                                                 "громнейший привет!!!",
                                                 "Сделанно в СССР",
                                                 "Сделано в России",
                                                 "Список караоке файлов"};
  return items;
}

// The caller passes the list and the built-in text that belong together; nothing here checks that
// they match.
std::string exportListText(const std::vector<std::string>& items, int index, const char* builtInText, bool loaded) {
  // A negative index, or one past the end of the list, counts as no item chosen.
  if (index >= 0 && static_cast<std::size_t>(index) < items.size())
    return utf8ToCp1251(items[static_cast<std::size_t>(index)]);
  // For the first list and index -1 this gives "Коллекция" when `loaded` is false and an empty
  // text when it is true.
  return loaded ? std::string() : utf8ToCp1251(builtInText);
}

}  // namespace melvorin
