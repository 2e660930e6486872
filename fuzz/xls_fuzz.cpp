// Any file handed to the import as an .xls workbook.
#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

#include "workbook_input.h"

// The reader runs freexl in a child process, so that what freexl breaks costs that process only: the
// finding this target looks for is a fault of the program's own process. libFuzzer's death callback
// would save the input as a crash of the child all the same; the child drops it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pthread_atfork(nullptr, nullptr, [] { __sanitizer_set_death_callback(nullptr); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  melvorin::fuzz::importWorkbook(data, size, melvorin::readXls);
  return 0;
}
