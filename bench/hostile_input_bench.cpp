// Hostile input: what the readers of outside files cost in time and memory. Memory is the peak resident
// size of a fresh process per run, so every case runs in a process of its own:
//
//   bench_hostile_input          runs every case five times and prints the medians (a run past a
//                                minute is stopped and counts as hung)
//   bench_hostile_input CASE     runs one case once and prints its time (what the first form starts;
//                                `bench_hostile_input make-inputs` first makes the files in /tmp)
//
// Files to open are made before the runs; an input made in memory is made by the case and counts in its
// peak. A file read counts in the peak too, as it does for the program.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/eliding_header_view.h"
#include "excel/workbook_reader.h"
#include "model/column_widths.h"
#include "platform/failure.h"
#include "store/list_file.h"
#include "text/text_file.h"
#include "text/text_files.h"
#include "text_view_program.h"

namespace melvorin {
namespace {

constexpr std::size_t kMb = std::size_t{1} << 20;

// Lines of `line` bytes (the line end included), `total` bytes in all.
std::string lines(std::size_t total, std::size_t line) {
  std::string bytes(total, 'a');
  for (std::size_t i = line - 1; i < total; i += line) bytes[i] = '\n';
  return bytes;
}

std::string repeated(std::string_view piece, std::size_t total) {
  std::string bytes;
  bytes.reserve(total + piece.size());
  while (bytes.size() < total) bytes += piece;
  return bytes;
}

// The text files the cases open, made before the runs so that making them counts in none.
struct TextInput {
  const char* name;
  std::function<std::string()> make;
};

const std::vector<TextInput>& textInputs() {
  static const std::vector<TextInput> all = {
      {"lf-50mb.txt", [] { return std::string(50 * kMb, '\n'); }},
      {"lf-10mb.txt", [] { return std::string(10 * kMb, '\n'); }},
      {"lines-10mb.txt", [] { return lines(10 * kMb, 60); }},
      {"one-line-10mb.txt", [] { return std::string(10 * kMb, 'a'); }},
      {"runs-10mb.rtf", [] { return "{\\rtf1 " + repeated("\\b1x\\b0x", 10 * kMb) + "}"; }},
      {"paragraphs-10mb.rtf", [] { return "{\\rtf1 " + repeated("\\qc\\li1\\par\\ql\\li2\\par", 10 * kMb) + "}"; }},
      {"small.txt", [] { return std::string("one line\n"); }},
      {"editor-bytes.txt", [] { return lines(1 << 20, 60); }},
      {"editor-lines.txt", [] { return std::string(20'000, '\n'); }},
  };
  return all;
}

std::string textInputPath(const char* name) { return std::string("/tmp/melvorin-bench-") + name; }

void makeTextInputs() {
  for (const TextInput& input : textInputs()) {
    const std::string bytes = input.make();
    std::FILE* file = std::fopen(textInputPath(input.name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

void readAsTextFile(const char* name) { readTextFile(textInputPath(name), systemFileSystem()); }

// The window as the user meets it: shown, then "Открыть" with the file chosen, then painted.
void openInTheWindow(const char* name) {
  int argc = 1;
  char program[] = "bench";
  char* argv[] = {program, nullptr};
  QApplication application(argc, argv);
  bench::TextViewProgram parts;
  parts.dialogs.fileToOpen = textInputPath(name);
  parts.view.resize(800, 600);
  parts.view.show();
  QApplication::processEvents();
  QApplication::processEvents();
  parts.view.findChild<QAction*>(QStringLiteral("FileOpen"))->trigger();
  QApplication::processEvents();
  parts.view.centralWidget()->repaint();
}

const std::string kBombPath = "/tmp/melvorin-bench-bomb.xlsx";

// A workbook whose shared strings (15 million of one letter, 250 MB) and sheet (a million rows of ten
// cells, 220 MB) are each within a bound of one part, 1.5 MB packed. Made by a process
// of its own before the runs, so that making it counts in no run.
void makeXlsxBomb() {
  int error = 0;
  zip_t* archive = zip_open(kBombPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  std::vector<std::string> parts;
  parts.reserve(4);
  const auto add = [&](const char* name, std::string contents) {
    const std::string& kept = parts.emplace_back(std::move(contents));
    zip_file_add(archive, name, zip_source_buffer(archive, kept.data(), kept.size(), 0), ZIP_FL_OVERWRITE);
  };
  std::string sheet = "<worksheet><sheetData>";
  sheet.reserve(230 * kMb);
  const std::string row = "<row>" + [] {
    std::string cells;
    for (int c = 0; c < 10; ++c) cells += "<c t=\"s\"><v>0</v></c>";
    return cells;
  }() + "</row>";
  for (int r = 0; r < 1'000'000; ++r) sheet += row;
  std::string strings = "<sst>";
  strings.reserve(250 * kMb + 16);
  while (strings.size() < 250 * kMb) strings += "<si><t>a</t></si>";
  add("xl/workbook.xml", "<workbook><sheets><sheet r:id=\"rId1\" xmlns:r=\"r\"/></sheets></workbook>");
  add("xl/_rels/workbook.xml.rels",
      "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  add("xl/sharedStrings.xml", strings + "</sst>");
  add("xl/worksheets/sheet1.xml", sheet + "</sheetData></worksheet>");
  zip_close(archive);
}

void importXlsxBomb() {
  try {
    readXlsx(kBombPath);
    std::fputs("the bomb was read\n", stderr);
  } catch (const Failure&) {
    // refused, as it should be
  }
}

void hostileColumnWidths() {
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QStandardItemModel model(10, kColumnCount - 1);
  for (int column = 0; column < kColumnCount - 1; ++column) {
    model.setHeaderData(column, Qt::Horizontal, QStringLiteral("Header"));
    for (int row = 0; row < 10; ++row) model.setItem(row, column, new QStandardItem(QStringLiteral("cell text")));
  }
  QTableView grid;
  grid.setHorizontalHeader(new ElidingHeaderView(Qt::Horizontal, &grid));
  grid.setModel(&model);
  grid.resize(1000, 600);
  grid.show();
  SongTable table;
  const ColumnWidthArray stored = {2147483647, 2147483647, 2147483647, 2147483647, 2147483647,
                                   2147483647, 2147483647, 2147483647, 2147483647, 2147483647};
  const CharAdvanceMeasure measure({});
  const ColumnLayout layout = layoutColumns(table, ColumnWidthMode::Stored, stored, {}, measure, 1);
  for (int column = 1; column < kColumnCount; ++column)
    grid.horizontalHeader()->resizeSection(column - 1, layout.widths[column]);
  QApplication::processEvents();
  grid.viewport()->repaint();
  grid.horizontalHeader()->viewport()->repaint();
}

struct Case {
  const char* name;
  const char* what;
  std::function<void()> run;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"text-lf-50mb", "50 MB of line feeds read as a text file", [] { readAsTextFile("lf-50mb.txt"); }},
      {"text-lf-10mb", "10 MB of line feeds read as a text file", [] { readAsTextFile("lf-10mb.txt"); }},
      {"text-lines-50mb", "50 MB of 60-byte lines read as a text file", [] { decodeTextFile(lines(50 * kMb, 60)); }},
      {"text-rtf-runs", "10 MB of RTF, a format change every 4 bytes, read", [] { readAsTextFile("runs-10mb.rtf"); }},
      {"text-rtf-pars", "10 MB of RTF, a paragraph format every 8 bytes, read",
       [] { readAsTextFile("paragraphs-10mb.rtf"); }},
      {"view-small", "a one-line file opened in the text view (the constant)", [] { openInTheWindow("small.txt"); }},
      {"view-editor-1mb", "1 MB of 60-byte lines, the most the editor takes, opened",
       [] { openInTheWindow("editor-bytes.txt"); }},
      {"view-editor-20k", "20 000 empty lines, the most the editor takes, opened",
       [] { openInTheWindow("editor-lines.txt"); }},
      {"view-lf-10mb", "10 MB of empty lines opened in the text view", [] { openInTheWindow("lf-10mb.txt"); }},
      {"view-lf-50mb", "50 MB of empty lines opened in the text view", [] { openInTheWindow("lf-50mb.txt"); }},
      {"view-lines-10mb", "10 MB of 60-byte lines opened in the text view", [] { openInTheWindow("lines-10mb.txt"); }},
      {"view-one-line", "one line of 10 MB opened in the text view", [] { openInTheWindow("one-line-10mb.txt"); }},
      {"view-rtf-runs", "10 MB of RTF, a format change every 4 bytes, opened in the text view",
       [] { openInTheWindow("runs-10mb.rtf"); }},
      {"list-cell-50mb", "a list file with one 50 MB cell, read",
       [] {
         decodeListFile("Melvorin file..\r\n2\r\n10\r\n1\r\n" + std::string(50 * kMb, 'x') +
                        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nRussia\r\n");
       }},
      {"settings-widths", "stored column widths of 2147483647 laid out and painted", hostileColumnWidths},
      {"xlsx-bomb", "an .xlsx of parts of 250 and 220 MB, packed to 1.5 MB, imported", importXlsxBomb},
  };
  return all;
}

int runOne(const std::string& name) {
  if (name == "make-inputs") {
    makeXlsxBomb();
    makeTextInputs();
    return 0;
  }
  for (const Case& c : cases()) {
    if (name != c.name) continue;
    const auto start = std::chrono::steady_clock::now();
    c.run();
    std::printf("%.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
  }
  std::fprintf(stderr, "no case %s\n", name.c_str());
  return 2;
}

// A run still going after this long counts as hung and is stopped.
constexpr unsigned kRunSeconds = 60;

// Seconds (as the case printed them; negative for a run that was stopped) and peak resident kilobytes of
// one run in a fresh process.
std::pair<double, long> measure(const char* self, const char* name) {
  int ends[2];
  if (::pipe(ends) != 0) return {0, 0};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    ::alarm(kRunSeconds);
    ::execl(self, self, name, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  std::string out;
  char buffer[256];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status)) return {-1, usage.ru_maxrss};
  const std::size_t lastLine = out.find_last_of('\n', out.size() - 2);
  return {std::atof(out.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1)), usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int runAll(const char* self) {
  constexpr int kRuns = 5;
  measure(self, "make-inputs");
  for (const Case& c : cases()) {
    std::vector<double> seconds;
    std::vector<long> kilobytes;
    for (int run = 0; run < kRuns; ++run) {
      const auto [time, peak] = measure(self, c.name);
      seconds.push_back(time);
      kilobytes.push_back(peak);
      if (time < 0) break;  // one hung run is enough to know
    }
    if (seconds.back() < 0) {
      std::printf("%-16s  > %u s %8ld MB   %s (stopped)\n", c.name, kRunSeconds, kilobytes.back() / 1024, c.what);
    } else {
      std::printf("%-16s %8.3f s %8ld MB   %s\n", c.name, median(seconds), median(kilobytes) / 1024, c.what);
    }
    std::fflush(stdout);
  }
  ::unlink(kBombPath.c_str());
  for (const TextInput& input : textInputs()) ::unlink(textInputPath(input.name).c_str());
  return 0;
}

}  // namespace
}  // namespace melvorin

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1) return melvorin::runOne(argv[1]);
  return melvorin::runAll("/proc/self/exe");
}
