// Line files: numbered lines read and replaced, the sentinels, error codes 3
// and 7, and write-back when another file is named and at exit.
#include <gtest/gtest.h>

#include <string>

#include "program_files_fixture.h"

namespace {

using ravelin::files_test::ProgramFilesTest;

class LineFileTest : public ProgramFilesTest {};

TEST_F(LineFileTest, LinesAndSentinels) {
  // Four lines: index 1 is empty, index 2 keeps its leading and trailing spaces, and the two
  // control bytes after "third " do not come back in the line.
  const std::string name = writeFile("lines.txt", "first\r\n\r\n  third \x01\x02\r\n42.5 m\r\n");
  struct Case {
    RtInt index;
    const char* line;
    int error;
  };
  // Slots 0 to 255 are valid. An empty or absent line answers NO_DATA with no error; 256 and -1
  // also answer NO_DATA but set error 7.
  const Case cases[] = {
      {0, "first", 0}, {1, "NO_DATA", 0},  {2, "  third ", 0}, {3, "42.5 m", 0},
      {4, "NO_DATA", 0}, {255, "NO_DATA", 0}, {256, "NO_DATA", 7}, {-1, "NO_DATA", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(LINEFILE_GET(name.c_str(), c.index), c.line);
    EXPECT_EQ(errorCode(), c.error);
  }
  // Fractional indexes are cut toward zero: 2.9 reads slot 2 and 255.5 still falls in slot 255,
  // while 256.0 is out of range.
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 2.9), "  third ");
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 255.5), "NO_DATA");
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 256.0), "NO_DATA");
  EXPECT_EQ(errorCode(), 7);
  EXPECT_EQ(LINEFILE_GET_NUMBER(name.c_str(), 3), 42.5);
  EXPECT_EQ(LINEFILE_GET_INT(name.c_str(), 3), 42);
  // An empty line converts to 0.
  EXPECT_EQ(LINEFILE_GET_INT(name.c_str(), 1), 0);
}

TEST_F(LineFileTest, AMissingFileAnswersNoFileOnceThenItsNameIsLoaded) {
  const std::string name = path("missing.txt");
  // The first lookup of a missing file answers NO_FILE with error 3. Its name then stays loaded as
  // an empty table, so the second call answers NO_DATA and clears the error.
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 0), "NO_FILE");
  EXPECT_EQ(errorCode(), 3);
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 0), "NO_DATA");
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(LINEFILE_GET_NUMBER(path("other missing").c_str(), 0), 0.0);
}

TEST_F(LineFileTest, PutBeyondTheLastLineFillsTheGapWithEmptyLines) {
  const std::string name = writeFile("three.txt", "a\r\nb\r\nc\r\n");
  // Slot 10 lies past the three lines, so slots 3 to 9 become empty lines. The next put cuts 1.7
  // to slot 1 and stores the number 2.5 as the text "2.5".
  EXPECT_EQ(LINEFILE_PUT(name.c_str(), 10, "k"), 0);
  EXPECT_EQ(LINEFILE_PUT(name.c_str(), 1.7, 2.5), 0);
  EXPECT_EQ(LINEFILE_PUT(name.c_str(), 0.0, "A"), 0);
  EXPECT_EQ(LINEFILE_GET(path("other.txt").c_str(), 0), "NO_FILE");  // naming another file writes back
  EXPECT_EQ(readFile("three.txt"), "A\r\n2.5\r\nc\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nk\r\n");
}

TEST_F(LineFileTest, PutOutsideTheSlotsReportsSevenAndChangesNothing) {
  const std::string name = writeFile("keep.txt", "a\r\n");
  // Every one of these answers 7, including values far outside the int range, and none of them is
  // stored.
  for (RtNumber index : {256.0, -1.0, 1e10, -2147483648.0}) {
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(LINEFILE_PUT(name.c_str(), index, "x"), 7);
    EXPECT_EQ(errorCode(), 7);
  }
  EXPECT_EQ(LINEFILE_PUT(name.c_str(), 300, "x"), 7);
  // Naming another file writes back the table. Finding the file unchanged shows that no refused
  // put altered it.
  LINEFILE_GET(path("other.txt").c_str(), 0);
  EXPECT_EQ(readFile("keep.txt"), "a\r\n");
}

TEST_F(LineFileTest, PutOnAMissingFileCreatesItAtWriteBack) {
  const std::string name = path("created.txt");
  EXPECT_EQ(LINEFILE_PUT(name.c_str(), 1, "second"), 0);
  EXPECT_EQ(errorCode(), 3);
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 1), "second");
  LINEFILE_GET(path("other.txt").c_str(), 0);
  EXPECT_EQ(readFile("created.txt"), "\r\nsecond\r\n");
}

TEST_F(LineFileTest, LongTextIsCutTo1023BytesAndANulEndsIt) {
  const std::string name = path("long.txt");
  // 2000 bytes are cut to 1023. In the next put, the NUL placed in the RtString ends the stored
  // text at "ab".
  LINEFILE_PUT(name.c_str(), 0, std::string(2000, 'x').c_str());
  RtString withNul = "ab?cd";
  withNul.WritableBuffer(5)[2] = '\0';
  LINEFILE_PUT(name.c_str(), 1, withNul);
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 0).Length(), 1023u);
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 1), "ab");
}

TEST_F(LineFileTest, LinesBeyondTheLastSlotSurviveAWriteBack) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  const std::string name = writeFile("long file.txt", text);
  EXPECT_EQ(LINEFILE_GET(name.c_str(), 255), "line 255");
  LINEFILE_PUT(name.c_str(), 0, "changed");
  LINEFILE_GET(path("other.txt").c_str(), 0);
  EXPECT_EQ(readFile("long file.txt"), "changed" + text.substr(text.find("\r\n")));
}

TEST_F(LineFileTest, ChangedLinesAreWrittenBackAtExit) {
  const std::string name = writeFile("exit.txt", "a\r\nb\r\n");
  EXPECT_EXIT(
      {
        LINEFILE_PUT(name.c_str(), 1, "B");
        APP_END();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile("exit.txt"), "a\r\nB\r\n");
}

TEST_F(LineFileTest, LinesComeFromThePack) {
  ravelin::files_test::Bytes carrier = ravelin::files_test::TextBytes("exe");
  ravelin::files_test::AppendHandPack(
      carrier, {{"LEVELS.TXT", ravelin::files_test::TextBytes("one\r\ntwo")}}, false);
  ravelin::files_test::WriteBytes(path("game"), carrier);
  ravelin::files::GeneralResolver().Reset(path("game"));
  // After Reset points the resolver at the carrier, the lowercase name finds the packed
  // LEVELS.TXT. Its last line, "two", has no line end.
  EXPECT_EQ(LINEFILE_GET("levels.txt", 1), "two");
  EXPECT_EQ(errorCode(), 0);
}

}  // namespace
