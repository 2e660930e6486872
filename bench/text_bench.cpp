// The table as text at 45 002 rows: the renderings, the .docx of the view form, RTF out and back.
#include <benchmark/benchmark.h>

#include "realistic_catalogue.h"
#include "text/docx_writer.h"
#include "text/rtf_reader.h"
#include "text/rtf_writer.h"
#include "text/table_text.h"

namespace melvorin {
namespace {

// Built on the first call and kept until exit, so every benchmark here works from the same rows.
const SongTable& table() {
  static const SongTable loaded = bench::realisticCatalogue();
  return loaded;
}

TextDocument render(TextForm form) {
  return renderTable(table(), form,
                     {{true, true, "Made in Earth"}, 0, russianShortMonthNames(), sansSerifDigitWidth()});
}

void BM_Render(benchmark::State& state) {
  const auto form = static_cast<TextForm>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(render(form));
  // The label follows the enumerators rather than the argument's number; a form that is neither
  // View nor Save is labelled print.
  state.SetLabel(form == TextForm::View ? "view" : form == TextForm::Save ? "save" : "print");
}
BENCHMARK(BM_Render)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the Word commands of the main window do before the file is written.
void BM_RenderAndDocx(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(docxPackage(render(TextForm::View).plainText()));
}
BENCHMARK(BM_RenderAndDocx)->Unit(benchmark::kMillisecond);

void BM_Docx(benchmark::State& state) {
  // Rendered once before the loop, so only the packaging is timed; BM_RenderAndDocx has the render
  // inside its loop as well.
  const std::string text = render(TextForm::View).plainText();
  for (auto _ : state) benchmark::DoNotOptimize(docxPackage(text));
  // The rate counts the plain text going in, not the package coming out: 10 iterations over 3 MB
  // of text count as 30 MB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Docx)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state) {
  const TextDocument document = render(TextForm::View);
  for (auto _ : state) benchmark::DoNotOptimize(writeRtf(document));
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State& state) {
  // The reader gets what writeRtf makes of the view form, prepared outside the timing; its rate
  // counts RTF bytes, markup included.
  const std::string rtf = writeRtf(render(TextForm::View));
  for (auto _ : state) benchmark::DoNotOptimize(readRtf(rtf));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin
