#include <benchmark/benchmark.h>

#include <string>

#include "../tests/scan/midi_head_builder.h"
#include "scan/extractor.h"

namespace melvorin {
namespace {

using test::MidiHeadBuilder;

// Lyrics syllables up to the full head size, as a karaoke file holds after its texts.
std::string withLyrics(MidiHeadBuilder head) {
  std::string bytes = head.build();
  while (bytes.size() < kHeadSize) bytes = head.text("syl-").build();
  return bytes.substr(0, kHeadSize);
}

// Track name and texts: the runs give every column and the markers are never looked for.
std::string trackNameHead() {
  MidiHeadBuilder head;
  head.trackName("Some Performer - A Song Title").text("Words: Somebody Else").text("Music: Another Person");
  head.text("Created with KarMaker: support@kar-maker.info");
  return withLyrics(head);
}

// Tagged lines: the texts come from the "@T" markers, so the whole head is scanned.
std::string taggedLineHead() {
  MidiHeadBuilder head;
  head.trackName("Soft Karaoke").text("@KMIDI KARAOKE FILE").nextTrack().trackName("Words").text("@LENGL");
  for (const char* line : {"@TA Song Title", "@TSome Performer", "@TWords: Somebody", "@TMusic: Another"}) {
    head.text(line);
  }
  return withLyrics(head);
}

void runExtractor(benchmark::State& state, const std::string& head) {
  for (auto _ : state) benchmark::DoNotOptimize(extractTexts(head));
  state.SetItemsProcessed(state.iterations());
}

void BM_ExtractTrackNameHead(benchmark::State& state) { runExtractor(state, trackNameHead()); }
void BM_ExtractTaggedLineHead(benchmark::State& state) { runExtractor(state, taggedLineHead()); }

BENCHMARK(BM_ExtractTrackNameHead);
BENCHMARK(BM_ExtractTaggedLineHead);

}  // namespace
}  // namespace melvorin
