/*
 * Splices the table's texts into karaoke files and writes the results as "$" copies beside the
 * sources. rewriteHeader works on bytes in memory: it finds the first track name, swaps it and the
 * text events after it for a new block, then repairs the timing and the track length.
 * rewriteHeaders feeds it row by row and collects failures.
 */
#include "file_ops/header_rewrite.h"

#include "file_ops/midi_track_events.h"
#include "file_ops/row_file.h"
#include "platform/cp1251.h"
#include "scan/extractor.h"

namespace melvorin {

namespace {

constexpr int kTrackNameType = 0x03;

bool isTextEvent(const MidiEvent& event) { return event.metaType >= 0x01 && event.metaType <= 0x0F; }

std::string metaEvent(std::uint8_t type, std::string_view text) {
  std::string event = "\xFF";
  event += static_cast<char>(type);
  // The length takes more than one byte from 128 up: a text of 200 bytes is written with the
  // length 81 48.
  event += variableLength(static_cast<std::uint32_t>(text.size()));
  event += text;
  return event;
}

// The four events that carry the texts; the first takes the old track name's delta time, which stays
// in front of it.
std::string headerBlock(const HeaderTexts& texts) {
  // Each '\0' is a zero delta time that puts the next event at the same tick. It has to be a char:
  // the literal "\0" would append nothing.
  return metaEvent(0x03, texts[0]) + '\0' + metaEvent(0x03, texts[1]) + '\0' + metaEvent(0x02, texts[2]) + '\0' +
         metaEvent(0x01, texts[3]);
}

void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace

std::string rewriteHeader(std::string_view file, const HeaderTexts& texts) {
  const auto tracks = readMidiTracks(file);
  if (!tracks) return std::string(file);
  for (const MidiTrack& track : *tracks) {
    const auto& events = track.events;
    for (std::size_t first = 0; first < events.size(); ++first) {
      if (events[first].metaType != kTrackNameType) continue;
      // The end of the text runs is measured from the event's status byte; a text event that
      // starts at or beyond it is kept.
      const std::size_t runsEnd = textRunsEnd(file, events[first].statusAt);
      std::size_t last = first;
      std::uint32_t carriedDelta = 0;
      while (last + 1 < events.size() && isTextEvent(events[last + 1]) && events[last + 1].statusAt < runsEnd) {
        // Dropped delta times are summed so that later events keep their absolute time: dropping
        // events with deltas 0 and 10 before one with delta 5 gives that one 15.
        carriedDelta += events[++last].delta;
      }

      std::string out(file.substr(0, events[first].statusAt));
      out += headerBlock(texts);
      if (last + 1 < events.size()) {
        const MidiEvent& next = events[last + 1];
        out += variableLength(next.delta + carriedDelta);
        // Copying resumes at the status byte, since the event's old delta time has just been
        // replaced by the new sum.
        out += file.substr(next.statusAt);
      } else {
        out += file.substr(events[last].end);
      }
      // The length field takes 4 bytes and the track data follows it. Only this track changes, so
      // the file's growth is the track's: 100 bytes of data in a file that grows from 500 to 520
      // become 120. The field lies before the splice, so its offset still holds in the new bytes.
      const std::size_t oldLength = track.end - track.lengthAt - 4;
      putBigEndian32(out, track.lengthAt, static_cast<std::uint32_t>(oldLength + out.size() - file.size()));
      return out;
    }
  }
  return std::string(file);
}

HeaderRewriteResult rewriteHeaders(const SongTable& table, FileSystem& files, bool markedOnly,
                                   const WorkProgress& progress) {
  HeaderRewriteResult result;
  ProgressSteps steps(progress, table.rowCount());
  for (int row = 1; row <= table.rowCount(); ++row) {
    // Advances before the skips below, so that rows without a file or a mark still count as
    // progress.
    steps.advance();
    const std::string path = diskPathOf(table, row, files);
    if (!files.isFile(path)) continue;
    if (markedOnly && !table.isMarked(row)) continue;
    const std::string folder = folderOfPath(path);
    try {
      const FileBytes source = files.readFile(path);
      const std::string copy =
          rewriteHeader(source.view(), {table.cell(kTitleColumn, row), table.cell(kWordsAuthorColumn, row),
                                        table.cell(kComposerColumn, row), table.cell(kMadeByColumn, row)});
      // The "$" goes between folder and name, as in "/m/a.kar" to "/m/$a.kar", which relies on the
      // folder text keeping its slash.
      files.replaceFile(folder + "$" + path.substr(folder.size()), [&copy](const PieceWriter& write) { write(copy); });
      // Also counts a file that rewriteHeader gave back unchanged, since its copy is written all
      // the same.
      ++result.rewritten;
    } catch (const Failure& failure) {
      result.failed.push_back({path, failureReason(path, failure.path(), failure.text())});
    }
  }
  steps.finish();
  return result;
}

std::string headerRewriteFailuresHeading(std::size_t count) {
  return utf8ToCp1251("Заголовки не изменены: ") + std::to_string(count) + utf8ToCp1251(" файла(ов).");
}

std::string headerRewriteDoneLabel(int written) {
  return utf8ToCp1251("Записано файлов с новыми заголовками: ") + std::to_string(written);
}

std::string headerRewriteListTableMessage() {
  return utf8ToCp1251(
      "Заголовки не изменены: таблица открыта из файла списка. Выполните новое сканирование, и тексты таблицы "
      "можно будет записать в файлы.");
}

}  // namespace melvorin
