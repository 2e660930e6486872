// The streamed zip archive read back with libzip, in its plain and its 64-bit forms.
#include "excel/zip_stream_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

namespace melvorin {
namespace {

TEST(ZipStreamWriter, EntriesReadBackWholeInBothForms) {
  std::string archive;
  // Archive bytes arrive in pieces and are appended here, so archive has to outlive the writer
  // that holds this function.
  const PieceWriter out = [&archive](std::string_view piece) { archive.append(piece); };
  std::string big;
  // The elements run from 11 to 16 bytes, 3,088,890 bytes in total, so the size check at the end
  // asks for an archive below 617,778 bytes.
  for (int i = 0; i < 200000; ++i) big += "<c r=\"A" + std::to_string(i) + "\"/>";
  {
    ZipStreamWriter zip(out);
    zip.begin("small.xml");
    zip.write("<a/>");
    zip.end();
    // Only this entry asks for the 64-bit form; its neighbours leave it out, so one archive holds
    // both forms side by side.
    zip.begin("big.xml", true);
    // The cut at byte 1000 falls inside an element, so the entry reads back right only if
    // successive writes join without a gap.
    zip.write(big.substr(0, 1000));
    zip.write(big.substr(1000));
    zip.end();
    zip.begin("empty.xml");
    zip.end();
    zip.finish();
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse a
  // mismatch.
  std::unique_ptr<zip_t, decltype(&zip_discard)> read(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error),
                                                      &zip_discard);
  ASSERT_TRUE(read) << zip_error_strerror(&error);
  ASSERT_EQ(zip_get_num_entries(read.get(), 0), 3);
  for (const auto& [name, contents] :
       {std::pair<const char*, std::string>{"small.xml", "<a/>"}, {"big.xml", big}, {"empty.xml", ""}}) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(read.get(), name, 0, &stat), 0) << name;
    std::string bytes(stat.size, '\0');
    // Declared after the archive handle, so each entry is closed before the archive is discarded.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(read.get(), name, 0), &zip_fclose);
    ASSERT_TRUE(file) << name;
    EXPECT_EQ(zip_fread(file.get(), bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size())) << name;
    EXPECT_EQ(bytes, contents) << name;
  }
  EXPECT_LT(archive.size(), big.size() / 5) << "deflated";
}

}  // namespace
}  // namespace melvorin
