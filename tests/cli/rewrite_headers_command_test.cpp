/*
 * Checks that rewrite-headers writes, beside each song, a copy with "$" before its name whose
 * header texts are those of the list. A test first writes the song files, then listOf builds a
 * list naming them, and runCli runs the command on it. The copies are read back with the project's
 * own extractor and, where possible, with the mido library, so a mistake shared by writer and
 * extractor can still be noticed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/cli.h"
#include "file_ops/hostile_karaoke_files.h"
#include "file_ops/midi_copy_check.h"
#include "scan/extractor.h"
#include "store/list_file.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;

class RewriteHeadersCommandTest : public ::testing::Test {
 protected:
  // A list file whose rows name the files of songs/, each with the same four texts.
  fs::path listOf(const std::vector<std::string>& names, const ExtractedTexts& texts) {
    std::vector<SongRow> rows;
    const std::string folder = songs().string() + "/";
    for (const std::string& name : names) {
      // The first cell is left empty, and the cells after the maker keep their defaults.
      rows.push_back(
          SongRow{RowCells{"", name, folder, texts.title, texts.wordsAuthor, texts.composer, texts.madeBy}, {}});
    }
    SongTable table;
    table.fill(std::move(rows), FillMarks::None);
    const fs::path list = folder_.path() / "songs.mlv";
    test::writeBytes(list, encodeListFile(table));
    return list;
  }
  fs::path songs() const { return folder_.path() / "songs"; }

  test::TempFolder folder_;
};

TEST_F(RewriteHeadersCommandTest, HostileFilesReadBackTheListsTexts) {
  // List cells hold Windows-1251 bytes, so the Cyrillic title is converted; the other texts are
  // ASCII, which is the same in both encodings.
  const ExtractedTexts texts = {utf8ToCp1251("Новое название"), "New words author", "New composer", "Made by"};
  const auto files = test::hostileFiles();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < files.size(); ++i) {
    names.push_back("song" + std::to_string(i) + ".kar");
    test::writeBytes(songs() / names.back(), files[i].bytes);
  }
  const test::CliRun result = test::runCli({"rewrite-headers", listOf(names, texts).string()});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.err, "Записано копий с «$» в начале имени: " + std::to_string(files.size()) + "\n");
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path copy = songs() / ("$" + names[i]);
    EXPECT_EQ(extractTexts(test::readBytes(copy)), texts) << files[i].name;
    // A file not flagged as readable by mido is checked by the extractor alone.
    if (!files[i].midoReads) continue;
    const test::MidoVerdict mido = test::checkWithMido((songs() / names[i]).string(), copy.string(),
                                                       {texts.title, texts.wordsAuthor, texts.composer, texts.madeBy});
    EXPECT_TRUE(mido.ok) << files[i].name << "\n" << mido.problems;
  }
}

TEST_F(RewriteHeadersCommandTest, NamesTheFilesLeftUnchangedAndTheRowsThatFailed) {
  test::writeBytes(songs() / "song.kar", test::withTrackCount(test::plainSong().build()));
  test::writeBytes(songs() / "notes.kar", "no MIDI here");
  ASSERT_EQ(::mkfifo((songs() / "pipe.kar").c_str(), 0644), 0);
  // Three rows, three outcomes: song.kar is rewritten, notes.kar is copied as it is, and pipe.kar
  // is refused. So the counts are 1 and 2, and the two reasons follow in list order.
  const test::CliRun result = test::runCli(
      {"rewrite-headers", listOf({"song.kar", "notes.kar", "pipe.kar"}, {"Title", "Words", "", ""}).string()});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "Записано копий с «$» в начале имени: 1\nЗаголовки не изменены: 2 файла(ов).\n" +
                            (songs() / "notes.kar").string() + ": не файл MIDI; копия записана без изменений\n" +
                            (songs() / "pipe.kar").string() + ": не обычный файл (канал, устройство или папка)\n")
      << "only real rewrites count";
  // The copy is still written, byte for byte, although it does not count as a rewrite.
  EXPECT_EQ(test::readBytes(songs() / "$notes.kar"), "no MIDI here");
}

}  // namespace
}  // namespace melvorin::cli
