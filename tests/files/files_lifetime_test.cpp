// The end of the files subsystem: StopFiles closes channels and writes back
// changed tables, a second call changes nothing, and a process that ends
// without it leaves its files as they were (static destructors write nothing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/files_lifetime.h"
#include "program_files_fixture.h"

namespace {

using ravelin::files::StopFiles;
using ravelin::files_test::ProgramFilesTest;

class FilesLifetimeTest : public ProgramFilesTest {};

TEST_F(FilesLifetimeTest, StopFilesClosesChannelsAndWritesBackChangedTables) {
  // The file is loaded with LF line ends. Write-back uses CRLF, which is why the expected text
  // differs in more than the changed value.
  INI_OPEN(writeFile("settings.ini", "[A]\nx=1\n").c_str());
  INI_PUT("A", "x", "2");
  const std::string lines = writeFile("lines.txt", "a\r\nb\r\n");
  LINEFILE_PUT(lines.c_str(), 1, "B");
  ASSERT_EQ(FILE_OPEN(3, path("channel.bin").c_str(), 0), 1);
  FILE_WRITE_LINE(3, "written");

  // One call flushes all three: the settings table, the line-file table and writer channel 3.
  StopFiles();
  EXPECT_EQ(readFile("settings.ini"), "[A]\r\nx=2\r\n");
  EXPECT_EQ(readFile("lines.txt"), "a\r\nB\r\n");
  EXPECT_EQ(readFile("channel.bin"), "written\r\n");
  // Channel 3 is closed by the stop, so the lowest free channel is 0 again. Find(3) still returns
  // the channel object, now closed.
  EXPECT_EQ(FILE_FREE_CHANNEL(), 0);
  EXPECT_FALSE(ravelin::files::Channels().Find(3)->IsOpen());

  // A second stop finds nothing changed: files edited since stay as they are.
  writeFile("settings.ini", "edited");
  writeFile("lines.txt", "edited");
  // The first stop left the tables unchanged, so this stop writes nothing over the edited files.
  StopFiles();
  EXPECT_EQ(readFile("settings.ini"), "edited");
  EXPECT_EQ(readFile("lines.txt"), "edited");
}

TEST_F(FilesLifetimeTest, AProcessEndingWithoutStopFilesWritesNothingAtTeardown) {
  const std::string settings = writeFile("settings.ini", "[A]\nx=1\n");
  const std::string lines = writeFile("lines.txt", "a\r\n");
  // std::exit runs static destructors but not StopFiles, so the changed tables never reach disk
  // and both files keep their original bytes, LF ends included.
  EXPECT_EXIT(
      {
        INI_OPEN(settings.c_str());
        INI_PUT("A", "x", "2");
        LINEFILE_PUT(lines.c_str(), 0, "changed");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile("settings.ini"), "[A]\nx=1\n");
  EXPECT_EQ(readFile("lines.txt"), "a\r\n");
}

TEST_F(FilesLifetimeTest, TheEndOfTheProgramWritesBackThroughStopFiles) {
  const std::string lines = writeFile("lines.txt", "a\r\n");
  // APP_END ends the child with code 0 after writing back through StopFiles.
  EXPECT_EXIT(
      {
        LINEFILE_PUT(lines.c_str(), 0, "changed");
        APP_END();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile("lines.txt"), "changed\r\n");
}

TEST_F(FilesLifetimeTest, AProgramStartedAtTheEndSeesTheWrittenBackFile) {
  const std::string settings = writeFile("settings.ini", "[A]\nx=1\n");
  const std::string copy = path("seen by the next program.ini");
  // The command copies the settings file, so the copy shows the new value only if write-back
  // happened before the command ran.
  EXPECT_EXIT(
      {
        INI_OPEN(settings.c_str());
        INI_PUT("A", "x", "2");
        APP_END_AND_RUN(("/bin/cp " + settings + " \"" + copy + "\"").c_str());
      },
      ::testing::ExitedWithCode(0), "");
  // The started command may still be running when the child exits, so the copy is polled for up to
  // 10 seconds.
  EXPECT_TRUE(ravelin::testing::WaitUntil(
      [&] { return readFile("seen by the next program.ini") == "[A]\r\nx=2\r\n"; },
      std::chrono::seconds(10)))
      << readFile("seen by the next program.ini");
}

}  // namespace
