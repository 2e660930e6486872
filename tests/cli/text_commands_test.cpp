/*
 * Runs the command line tool in-process on a one-row list and checks the plain text, RTF and DOCX
 * it makes of that row. The fixture writes the list in Windows-1251 into a temporary folder; its
 * run() hands the arguments and string streams to the tool and returns the exit status. Checks on
 * printed text and errors read those streams, while the export checks read the written files back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "support/temp_folder.h"
#include "text/text_files.h"

namespace melvorin::cli {
namespace {

class TextCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One data row: folder C:\K\, file a.kar, performer "Песня", the other cells empty.
    test::writeBytes(list_, "Melvorin file..\r\n2\r\n10\r\nV 1\r\na.kar\r\nC:\\K\\\r\n" + utf8ToCp1251("Песня") +
                                "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nRussia\r\n");
  }

  // Empties both streams first, so a test with several runs compares the output of the latest one
  // alone. The call is qualified because this member hides the namespace function of the same
  // name.
  int run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    std::istringstream in;
    return melvorin::cli::run(arguments, in, out_, err_);
  }

  test::TempFolder folder_;
  const std::string list_ = folder_.file("songs.mlv");
  std::ostringstream out_, err_;
};

TEST_F(TextCommandsTest, TextPrintsTheRenderedLinesOfEachForm) {
  ASSERT_EQ(run({"text", list_}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "Караоке файлы\n1    C:\\K\\a.kar Песня       \n\n");
  ASSERT_EQ(run({"text", list_, "--form", "save", "--caption", "Всем привет!"}), kExitOk);
  // Here the performer stands where the default and print forms show the file name, and the
  // caption follows the empty line with a space before it.
  EXPECT_EQ(out_.str(), "1    C:\\K\\Песня\t      \n\n Всем привет!\n");
  ASSERT_EQ(run({"text", list_, "--form", "print", "--date-time"}), kExitOk);
  EXPECT_TRUE(out_.str().starts_with("\nСписок файлов от ")) << out_.str();
  EXPECT_TRUE(out_.str().ends_with("\n\n1.   C:\\K\\a.kar Песня       \n\n")) << out_.str();
  ASSERT_EQ(run({"text", list_, "--date-time"}), kExitOk);
  const std::string withDate = out_.str();
  // Without the date the same form ends 3 lines: heading, row and empty line. The date adds one,
  // hence 4.
  EXPECT_EQ(std::count(withDate.begin(), withDate.end(), '\n'), 4);
  EXPECT_EQ(run({"text", list_, "--form", "pdf"}), kExitUsage);
}

TEST_F(TextCommandsTest, ExportsWriteRtfAsTheViewSavesItAndADocx) {
  const std::string rtf = folder_.file("out.rtf");
  ASSERT_EQ(run({"export-rtf", list_, "-o", rtf, "--caption", "X"}), kExitOk) << err_.str();
  EXPECT_TRUE(test::readBytes(rtf).starts_with("{\\rtf1"));
  const TextDocument read = readTextFile(rtf, systemFileSystem()).toDocument();
  // Heading, row, empty line and caption, so the caption is at index 3.
  ASSERT_EQ(read.paragraphs.size(), 4u);
  EXPECT_EQ(read.paragraphs[1].text(), "1    C:\\K\\a.kar Песня       ");
  EXPECT_EQ(read.paragraphs[3].text(), " X");

  const std::string docx = folder_.file("out.docx");
  ASSERT_EQ(run({"export-docx", list_, "-o", docx}), kExitOk) << err_.str();
  const std::string package = test::readBytes(docx);
  EXPECT_TRUE(package.starts_with("PK\x03\x04"));
  // A ZIP archive keeps entry names uncompressed, so the name can be found without unpacking.
  EXPECT_NE(package.find("word/document.xml"), std::string::npos);

  EXPECT_EQ(run({"export-docx", folder_.file("absent.mlv"), "-o", docx}), kExitFailure);
  const std::string error = err_.str();
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
  EXPECT_EQ(run({"export-rtf", list_}), kExitUsage);
}

}  // namespace
}  // namespace melvorin::cli
