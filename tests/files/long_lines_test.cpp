// Settings and line files read every line whole: a line far longer than a
// channel's 1,024-byte read neither splits into two lines (shifting the line
// numbers after it) nor lets its tail pass for a key, and a long line the
// program never changes goes back to the file byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "files/files_lifetime.h"
#include "program_files_fixture.h"

namespace {

using ravelin::files_test::ProgramFilesTest;

class LongLinesTest : public ProgramFilesTest {};

// A line of `length` bytes whose last bytes are `tail`.
std::string LineEndingIn(std::size_t length, const std::string& tail) {
  return std::string(length - tail.size(), 'v') + tail;
}

TEST_F(LongLinesTest, ASettingsValueRunsToTheEndOfItsLine) {
  // In the lines of 1,036 and 2,060 bytes the tail "user.admin=1" starts at
  // byte 1,024 or 2,048, where a reader of 1,024-byte pieces would start a line.
  for (std::size_t length : {1036, 2060, 1500, 5000}) {
    SCOPED_TRACE(length);
    const std::string value = LineEndingIn(length - 5, "user.admin=1");
    INI_OPEN(writeFile("long.ini", "[A]\r\nnote=" + value + "\r\nnext=2\r\n").c_str());
    EXPECT_EQ(INI_GET("A", "note"), value.c_str());
    EXPECT_EQ(INI_GET("A", "user.admin"), "NO_DATA");
    EXPECT_EQ(INI_GET("A", "next"), "2");
    ASSERT_EQ(ravelin::files::Settings().Sections().size(), 1u);
    EXPECT_EQ(ravelin::files::Settings().Sections()[0].keys.size(), 2u);

    INI_PUT("A", "next", "3");
    ravelin::files::StopFiles();
    EXPECT_EQ(readFile("long.ini"), "[A]\r\nnote=" + value + "\r\nnext=3\r\n");
  }
}

TEST_F(LongLinesTest, ALongSettingsLineCannotOpenASection) {
  const std::string value = std::string(1019, 'v') + "[Admin]";  // the header at byte 1,024
  const std::string note = "note=" + std::string(1019, 'v');
  INI_OPEN(writeFile("long.ini", "[A]\n" + note + "\n[Admin]\nrole=root\n").c_str());
  EXPECT_EQ(INI_GET("Admin", "role"), "root");  // a real header still counts
  INI_OPEN(writeFile("long.ini", "[A]\nnote=" + value + "\nrole=guest\n").c_str());
  EXPECT_EQ(INI_GET("Admin", "role"), "NO_DATA");
  EXPECT_EQ(INI_GET("A", "role"), "guest");
}

TEST_F(LongLinesTest, ALongLineIsOneLineOfALineFile) {
  const std::string longLine = "#" + LineEndingIn(1499, "tail=looks like a line");
  const std::string name = writeFile("lines.txt", "first\r\n" + longLine + "\r\nthird\r\n");
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 2), "third");
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 3), "NO_DATA");
  // The program sees a slot's worth of it, as with any text it puts there.
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 1), longLine.substr(0, 1023).c_str());
}

TEST_F(LongLinesTest, AnUntouchedLongLineIsWrittenBackByteForByte) {
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"1,500 bytes", "#" + std::string(1499, 'c')},
      {"exactly 1,024 bytes", "#" + std::string(1023, 'c')},
      {"1,023 bytes and a CR", "#" + std::string(1022, 'c') + "\r"},
      {"a NUL inside", "#" + std::string(1100, 'c') + std::string(1, '\0') + "after the NUL"},
      {"100,000 bytes", "#" + std::string(99999, 'c')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = writeFile("lines.txt", "a\r\n" + c.line + "\r\nc\r\n");
    EXPECT_EQ(LINEFILE_PUT(name.c_str(), 2, "C"), 0);
    ravelin::files::StopFiles();
    EXPECT_EQ(readFile("lines.txt"), "a\r\n" + c.line + "\r\nC\r\n");
  }
}

}  // namespace
