#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "duplicates/duplicate_scores.h"
#include "duplicates/duplicate_texts.h"
#include "duplicates/plain_duplicate_scores.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/random_source.h"

namespace melvorin {
namespace {

// Words made of syllables, Cyrillic and Latin, in the proportions of a mixed collection.
class Words {
 public:
  explicit Words(std::mt19937& engine) : engine_(engine) {}

  std::string word() {
    static const std::vector<std::string> latin = {"ba", "lo", "ve", "ri", "ta", "mon", "kel", "sun", "ny", "dar"};
    static const std::vector<std::string> cyrillic = {"ка", "ли", "но", "ра", "ве", "ток", "мир", "зе", "лю", "бовь"};
    const std::vector<std::string>& syllables = pick(3) == 0 ? latin : cyrillic;
    std::string text;
    for (int n = 1 + pick(3); n > 0; --n) text += syllables[static_cast<std::size_t>(pick(10))];
    if (pick(2) == 0) text[0] = text[0] >= 'a' && text[0] <= 'z' ? static_cast<char>(text[0] - 32) : text[0];
    return text;
  }
  std::string phrase(int most) {
    std::string text = word();
    for (int n = pick(most); n > 0; --n) text += " " + word();
    return text;
  }
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(engine_); }

 private:
  std::mt19937& engine_;
};

// A collection as people keep them: 2 000 performers, a pool of authors and makers, about one song in
// six present twice or more (another folder, another spelling of the name).
SongTable collection(int rows) {
  std::mt19937 engine(2026);
  Words words(engine);
  std::vector<std::string> performers, authors, makers;
  for (int n = 0; n < 2000; ++n) performers.push_back(words.phrase(2));
  for (int n = 0; n < 600; ++n) authors.push_back(words.phrase(1));
  for (int n = 0; n < 40; ++n) makers.push_back(words.phrase(3));
  std::vector<SongRow> songs;
  songs.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    if (row > 0 && words.pick(6) == 0) {
      SongRow again = songs[static_cast<std::size_t>(words.pick(row))];
      again.cells.set(kFileNameColumn, "copy of " + std::string(std::as_const(again.cells)[kFileNameColumn]));
      songs.push_back(std::move(again));
      continue;
    }
    const std::string performer = performers[static_cast<std::size_t>(words.pick(2000))];
    const std::string title = performer + " - " + words.phrase(4);
    const std::string size = std::to_string(20'000 + words.pick(150'000));
    SongRow song;
    song.cells = RowCells({"", utf8ToCp1251(title + ".kar"), utf8ToCp1251("/home/user/Karaoke/" + performer + "/"),
                           utf8ToCp1251(title),
                           words.pick(2) ? utf8ToCp1251(authors[static_cast<std::size_t>(words.pick(600))]) : "",
                           words.pick(2) ? utf8ToCp1251(authors[static_cast<std::size_t>(words.pick(600))]) : "",
                           words.pick(3) ? utf8ToCp1251(makers[static_cast<std::size_t>(words.pick(40))]) : "", size,
                           "12.03.2003", "14:05:10"});
    songs.push_back(std::move(song));
  }
  SongTable table;
  table.fill(std::move(songs), FillMarks::None);
  return table;
}

DuplicateTextOptions allSixColumns() {
  DuplicateTextOptions options;
  options.compared.fill(true);
  return options;
}

// The scoring as the search runs it: texts prepared from the table, then scored.
void BM_DuplicateScores(benchmark::State& state) {
  const SongTable table = collection(static_cast<int>(state.range(0)));
  SeededRandomSource random(7);
  for (auto _ : state) benchmark::DoNotOptimize(duplicateScores(prepareDuplicateTexts(table, allSixColumns(), random)));
}
BENCHMARK(BM_DuplicateScores)->Arg(5'000)->Arg(45'002)->Unit(benchmark::kMillisecond);

// The dialog's defaults: the maker column unticked, so its cells compare as random numbers.
void BM_DuplicateScoresDefaultColumns(benchmark::State& state) {
  const SongTable table = collection(static_cast<int>(state.range(0)));
  SeededRandomSource random(7);
  for (auto _ : state)
    benchmark::DoNotOptimize(duplicateScores(prepareDuplicateTexts(table, DuplicateTextOptions{}, random)));
}
BENCHMARK(BM_DuplicateScoresDefaultColumns)->Arg(45'002)->Unit(benchmark::kMillisecond);

// A hostile list: every name and title starts with the same run of 150 dashes, so that every text
// begins like every other and overlaps itself. One pass per text keeps it linear.
void BM_DuplicateScoresLongRuns(benchmark::State& state) {
  std::vector<SongRow> songs(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const std::string run(150, '-');
    songs[i].cells = RowCells({"", run + std::to_string(i) + ".kar", "/k/", run + " title " + std::to_string(7 * i), "",
                               "", "", std::to_string(10'000 + i)});
  }
  SongTable table;
  table.fill(std::move(songs), FillMarks::None);
  SeededRandomSource random(7);
  for (auto _ : state) benchmark::DoNotOptimize(duplicateScores(prepareDuplicateTexts(table, allSixColumns(), random)));
}
BENCHMARK(BM_DuplicateScoresLongRuns)->Arg(45'002)->Unit(benchmark::kMillisecond);

// Hostile lists of 45 000 rows, each made against one way of finding the texts inside others. Argument:
// 0 titles of runs of one letter of up to 4 000 (the worst overlap there is); 1 all six columns of runs of
// up to 700 letters, of two letters; 2 titles of distinct texts of up to 4 000 letters after a shared run
// (long texts that contain nothing); 3 titles of up to 4 000 letters cut from one text of 8 000 (texts
// inside texts in every way); 4 titles of up to 4 000 letters in pairs, the second the first with one
// more letter (each contained in exactly one other); 5 titles of up to 4 000 of two letters, the other
// columns short texts of the same two letters (thousands of distinct short texts in every title); 6 titles
// of runs of up to 4 000, the other columns runs of up to 200 ended by another letter (a row's own cells
// that nearly contain each other); 7, 8 and 9 titles of up to 4 000 letters in groups of three, eighteen
// and seventy, each the first with a few more letters (the last more than are looked for one by one);
// 10 titles of 2 000 letters, each a random sequence of 64-letter blocks from four (every piece of a
// title is in thousands of others, and no title is inside another); 11 titles of about 4 000 letters in
// groups of thirty, each the group's text with a letter of its own changed and a few letters cut off the
// end, the other columns pieces of 200 letters of the group's text (every text has up to thirty long
// texts that may hold it); 12 all six columns distinct texts of 40 random letters (too short for most
// to have a piece). Memory: run one of them alone under /usr/bin/time.
SongTable hostileTable(std::int64_t kind, int rows) {
  std::mt19937 engine(11);
  std::vector<SongRow> songs(static_cast<std::size_t>(rows));
  const auto letters = [&](std::size_t length, unsigned alphabet) {
    std::string text(length, ' ');
    for (char& letter : text) letter = static_cast<char>('a' + engine() % alphabet);
    return text;
  };
  const std::string shared = letters(8000, 26);
  std::vector<std::string> blocks;
  for (int n = 0; n < 4; ++n) blocks.push_back(letters(64, 26));
  std::string pairedTitle;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const auto run = [&](std::size_t longest, char letter) {
      return std::string(1 + std::uniform_int_distribution<std::size_t>(0, longest - 1)(engine), letter);
    };
    RowCells& cells = songs[i].cells;
    cells.set(kFolderColumn, "/k/");
    if (kind == 1) {
      for (const int column : kDuplicateColumns)
        cells.set(static_cast<std::size_t>(column), run(700, engine() % 2 ? 'A' : 'B'));
      continue;
    }
    if (kind == 6) {
      for (const int column : kDuplicateColumns) cells.set(static_cast<std::size_t>(column), run(200, 'A') + "B");
      cells.set(kTitleColumn, run(4000, 'A'));
      continue;
    }
    if (kind == 12) {
      for (const int column : kDuplicateColumns) cells.set(static_cast<std::size_t>(column), letters(40, 26));
      continue;
    }
    if (kind == 5) {
      for (const int column : kDuplicateColumns)
        cells.set(static_cast<std::size_t>(column), letters(3 + engine() % 10, 2));
      cells.set(kTitleColumn, letters(1 + engine() % 4000, 2));
      continue;
    }
    cells.set(kFileNameColumn, std::to_string(i) + ".kar");
    cells.set(kSizeColumn, std::to_string(10'000 + i));
    if (kind == 0) {
      cells.set(kTitleColumn, run(4000, 'A'));
    } else if (kind == 10) {
      std::string title;
      while (title.size() < 2000) title += blocks[engine() % blocks.size()];
      cells.set(kTitleColumn, title.substr(0, 2000));
    } else if (kind == 11) {
      if (i % 30 == 0) pairedTitle = letters(4000, 26);
      std::string title = pairedTitle.substr(0, 4000 - i % 30);
      title[engine() % 3900] = 'X';
      cells.set(kTitleColumn, title);
      for (const int column : {kWordsAuthorColumn, kComposerColumn, kMadeByColumn})
        cells.set(static_cast<std::size_t>(column), pairedTitle.substr(engine() % 3800, 200));
    } else if (kind == 4 || kind >= 7) {
      const std::size_t group = kind == 4 ? 2 : kind == 7 ? 3 : kind == 8 ? 18 : 70;
      if (i % group == 0) pairedTitle = letters(1 + engine() % 4000, 26);
      cells.set(kTitleColumn, pairedTitle + std::string(i % group, 'x'));
    } else if (kind == 3) {
      const std::size_t length = 1 + engine() % 4000;
      cells.set(kTitleColumn, shared.substr(engine() % (shared.size() - length), length));
    } else {
      std::string title = run(2000, 'A');
      for (std::size_t n = std::uniform_int_distribution<std::size_t>(0, 2000)(engine); n > 0; --n)
        title += static_cast<char>('a' + engine() % 26);
      cells.set(kTitleColumn, title);
    }
  }
  SongTable table;
  table.fill(std::move(songs), FillMarks::None);
  return table;
}

void BM_DuplicateScoresHostile(benchmark::State& state) {
  const SongTable table = hostileTable(state.range(0), 45'000);
  SeededRandomSource random(7);
  for (auto _ : state) benchmark::DoNotOptimize(duplicateScores(prepareDuplicateTexts(table, allSixColumns(), random)));
}
BENCHMARK(BM_DuplicateScoresHostile)->DenseRange(0, 12)->ArgName("kind")->Unit(benchmark::kMillisecond);

// The comparison loops written out plainly, the reference for the speed-up.
void BM_PlainComparisonLoops(benchmark::State& state) {
  const SongTable table = collection(static_cast<int>(state.range(0)));
  SeededRandomSource random(7);
  for (auto _ : state)
    benchmark::DoNotOptimize(test::plainDuplicateScores(prepareDuplicateTexts(table, allSixColumns(), random)));
}
BENCHMARK(BM_PlainComparisonLoops)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace melvorin
