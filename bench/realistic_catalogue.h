/*
 * Generates a repeatable synthetic song catalogue for benchmarks, either as plain rows or as a
 * filled table. Text is drawn from small UTF-8 pools by one fixed-seed generator and converted to
 * cp1251 before it enters a cell. The table form passes the generated rows straight to the table's
 * fill, so both forms hold the same data for the same row count.
 */
#pragma once

#include <random>
#include <string>
#include <vector>

#include "model/song_table.h"
#include "platform/cp1251.h"

namespace melvorin::bench {

inline constexpr int kCatalogueRows = 45'002;

// The rows of a catalogue as a scan of a big collection gives it, in the scan's order (by folder, not by any key):
// performers and titles in Russian and English drawn from pools so that many rows share a performer,
// sizes of tens of kilobytes, day-first dates and times.
inline std::vector<SongRow> realisticRows(int rows = kCatalogueRows) {
  // With 20 performers, the default 45,002 rows give each about 2,250 rows, so sorting or
  // searching by performer meets long runs of equal text.
  static const std::vector<std::string> performers = {"Алла Пугачёва",
                                                      "Филипп Киркоров",
                                                      "Любэ",
                                                      "Кино",
                                                      "ДДТ",
                                                      "Ария",
                                                      "Машина времени",
                                                      "Валерий Леонтьев",
                                                      "Татьяна Буланова",
                                                      "Руки вверх",
                                                      "ABBA",
                                                      "The Beatles",
                                                      "Queen",
                                                      "Modern Talking",
                                                      "Boney M",
                                                      "Scorpions",
                                                      "Elvis Presley",
                                                      "Frank Sinatra",
                                                      "Madonna",
                                                      "Metallica"};
  static const std::vector<std::string> words = {"Миллион", "алых",   "роз",       "звезда",  "по",    "имени",
                                                 "Солнце",  "любовь", "Yesterday", "Dancing", "Queen", "night",
                                                 "город",   "ветер",  "дорога",    "Summer",  "time"};
  // The empty entry leaves the made-by cell blank in about one row of five.
  static const std::vector<std::string> makers = {"", "Karaoke.ru", "MIDI Studio (c) 2001", "Vasya Pupkin",
                                                  "www.karaoke-land.com"};
  // The engine is local and its seed constant, so repeated calls in one build return identical
  // rows. Adding, removing or reordering a draw changes the values that follow it.
  std::mt19937 random(4500u);
  auto pick = [&](const std::vector<std::string>& from) {
    // The distribution includes both bounds, hence size() - 1; an empty pool would wrap that bound
    // around and index out of range.
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  std::vector<SongRow> table;
  // Zero rows give an empty result; a negative count would become a huge size here and make
  // reserve throw.
  table.reserve(static_cast<std::size_t>(rows));
  for (int row = 1; row <= rows; ++row) {
    // Kept in a local because the file name, folder and title of a row must all name the same
    // performer.
    const std::string performer = pick(performers);
    std::string title = pick(words);
    // Adds one to three further pool entries, so a title has two to four, possibly repeated.
    for (int i = std::uniform_int_distribution<int>(1, 3)(random); i > 0; --i) title += " " + pick(words);
    SongRow song;
    song.cells.set(kNumberColumn, std::to_string(row));
    song.cells.set(kFileNameColumn, utf8ToCp1251(performer + " - " + title + ".kar"));
    song.cells.set(kFolderColumn,
                   utf8ToCp1251("/home/user/Караоке/" + performer + "/" + std::to_string(row % 13) + "/"));
    song.cells.set(kTitleColumn, utf8ToCp1251(performer + " - " + title));
    song.cells.set(kWordsAuthorColumn, utf8ToCp1251(pick(words) + " " + pick(words)));
    song.cells.set(kComposerColumn, utf8ToCp1251(pick(performers)));
    song.cells.set(kMadeByColumn, utf8ToCp1251(pick(makers)));
    song.cells.set(kSizeColumn, std::to_string(std::uniform_int_distribution<int>(8'000, 120'000)(random)));
    char date[16];
    // Days stop at 28 so that every drawn month, February included, yields a valid date.
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", std::uniform_int_distribution<int>(1, 28)(random),
                  std::uniform_int_distribution<int>(1, 12)(random),
                  std::uniform_int_distribution<int>(1995, 2008)(random));
    song.cells.set(kDateColumn, date);
    char time[16];
    // Doubling 0 to 29 gives even seconds only, from 00 to 58.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", std::uniform_int_distribution<int>(0, 23)(random),
                  std::uniform_int_distribution<int>(0, 59)(random),
                  2 * std::uniform_int_distribution<int>(0, 29)(random));
    song.cells.set(kTimeColumn, time);
    table.push_back(std::move(song));
  }
  return table;
}

inline SongTable realisticCatalogue(int rows = kCatalogueRows) {
  SongTable catalogue;
  catalogue.fill(realisticRows(rows), FillMarks::None);
  return catalogue;
}

}  // namespace melvorin::bench
