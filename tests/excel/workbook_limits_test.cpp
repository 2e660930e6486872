// Workbooks that would cost the import without bound: it stops past its bounds with the
// damaged-workbook message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "excel/workbook_reader.h"
#include "platform/failure.h"
#include "support/fifo_watchdog.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

std::string data(const char* name) { return std::string(MELVORIN_EXCEL_DATA_DIR) + "/" + name; }

void expectDamaged(const std::function<void()>& read, const std::string& path) {
  try {
    read();
    ADD_FAILURE() << path << " was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), notAWorkbookMessage(path));
  }
}

// The parts of calc.xlsx that the import reads: the largest is styles.xml, 5189 bytes.
constexpr std::uint64_t kCalcPartsRead = 893 + 549 + 5189 + 1084 + 3127;

TEST(XlsxReaderLimits, TheBoundCountsTheBytesOfEveryPartTogether) {
  EXPECT_EQ(readXlsx(data("calc.xlsx"), kCalcPartsRead).rowCount(), 3);
  // Every part alone is within this bound; all of them together are not.
  expectDamaged([] { readXlsx(data("calc.xlsx"), kCalcPartsRead - 1); }, data("calc.xlsx"));
  expectDamaged([] { readXlsx(data("calc.xlsx"), 5189 + 1); }, data("calc.xlsx"));
}

// calc.xls followed by 64 MB of zeros, which the reading process holds in memory.
TEST(XlsReaderLimits, AWorkbookPastTheMemoryBoundIsDamaged) {
  const test::TempFolder folder;
  const std::string big = folder.file("big.xls");
  test::writeBytes(big, test::readBytes(data("calc.xls")) + std::string(64 << 20, '\0'));

  EXPECT_EQ(readXls(big).rowCount(), 3) << "within the usual bound it reads";
#if MELVORIN_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer needs an unbounded address space";
#endif
  expectDamaged([&] { readXls(big, {16 << 20, 60}); }, big);
}

TEST(WorkbookReader, AFifoIsNoWorkbookAndNeverWaitedFor) {
  const test::TempFolder folder;
  const std::string fifo = folder.file("pipe.xlsx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const test::FifoWatchdog watchdog({fifo}, std::chrono::seconds(5));
  expectDamaged([&] { readWorkbook(fifo); }, fifo);
  EXPECT_FALSE(watchdog.fired()) << "the import waited for the FIFO";
}

TEST(XlsReaderLimits, AReaderThatHangsIsStoppedInTime) {
  const test::TempFolder folder;
  const std::string fifo = folder.file("hang.xls");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const test::FifoWatchdog watchdog({fifo}, std::chrono::seconds(10));
  expectDamaged([&] { readXls(fifo, {XlsReaderLimits{}.addressSpaceBytes, 1}); }, fifo);
  EXPECT_FALSE(watchdog.fired()) << "the reader waited past its time";
}

}  // namespace
}  // namespace melvorin
