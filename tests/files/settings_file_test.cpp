// Settings files: the reader's line rules, lookups ignoring case, changes
// and their write-back on the next INI_OPEN and at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/paths.h"
#include "program_files_fixture.h"

namespace {

using ravelin::files_test::MemoryFile;
using ravelin::files_test::ProgramFilesTest;

class SettingsFileTest : public ProgramFilesTest {
 protected:
  // Writes the given text to settings.ini in the test folder and opens it as the current table, so
  // each test starts from a known file on disk.
  void openSettings(const std::string& text) { INI_OPEN(writeFile("settings.ini", text).c_str()); }
};

// Each case opens a fresh file and looks up one key. Together the cases spell out the reader's
// rules: section and key names match regardless of case, and spaces around the equals sign are
// dropped while trailing spaces of a value stay. A line without an equals sign or with an empty
// value gives no key, only the first of two equal keys counts, and a value may hold further equals
// signs. A key that is not there reads as the text NO_DATA.
TEST_F(SettingsFileTest, ReaderRules) {
  struct Case {
    const char* file;
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"[Video]\r\nWidth = 800\r\n; comment\r\nDepth=32\r\n", "video", "WIDTH", "800"},
      {"[Video]\r\nWidth = 800\r\n; comment\r\nDepth=32", "Video", "depth", "32"},
      {"[Video]\r\nWidth = 800\r\n", "Video", "Height", "NO_DATA"},
      {"[ Sound Settings ]\nVolume=7\n", "Sound", "Volume", "7"},
      {"[Player]\nName = My Player  \n", "Player", "Name", "My Player  "},
      {"[A]\nFlag\nFlag =\nFlag  \t\n", "A", "Flag", "NO_DATA"},
      {"[A]\nkey value\nkey2 : 3\n", "A", "key", "NO_DATA"},
      {"[A]\nk\t=\t v \x01\x1f\xff\n", "A", "k", "v "},       // trailing control and high bytes go
      {"top=1\n[B]\nx=2\n", "", "top", "1"},                     // before any header
      {"[Empty]\n[Full]\nx=1\n", "Full", "x", "1"},
      {"[Empty]\n[Full]\nx=1\n", "Empty", "x", "NO_DATA"},       // a header alone makes no section
      {"[A]\nx=1\n[]\ny=2\n", "A", "y", "NO_DATA"},              // first "A" wins
      {"[A]\nx=first\nx=second\n", "a", "X", "first"},
      {"  \t[A]\n   x=1\n", "A", "x", "1"},
      {"[A]\nx=a=b\n", "A", "x", "a=b"},
      {"[A]\n;x=1\n", "A", "x", "NO_DATA"},
      {"[A]\r\r\nx=1\r\n", "A", "x", "1"},
  };
  // Each openSettings call replaces the table left by the case before, and SCOPED_TRACE shows the
  // file text of a failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    openSettings(c.file);
    EXPECT_EQ(INI_GET(c.section, c.key), c.value);
  }
}

// Opening an empty name ends the current table; with no put, nothing is written, so the comment
// line and CRLF ends survive byte for byte.
TEST_F(SettingsFileTest, AnUnchangedFileIsNeverRewritten) {
  const std::string text = "; keep this comment\r\n[A]\r\nx = 1\r\n";
  openSettings(text);
  INI_OPEN("");
  EXPECT_EQ(readFile("settings.ini"), text);
}

// The expected file traces each put: Width keeps its stored spelling with value 1024, Depth goes
// and Mode (the last key) takes its slot, and Net is appended with Port then Host. Opening another
// file triggers the write-back, and every written line ends in CRLF.
TEST_F(SettingsFileTest, ChangesAreWrittenBackOnTheNextOpenInTableOrder) {
  openSettings("[Video]\nWidth=800\nDepth=32\nMode=1\n[Sound]\nVolume=7\n");
  INI_PUT("video", "WIDTH", "1024");  // replaced in place; the stored spelling stays
  INI_PUT("Video", "Depth", "");      // removed: the last key moves into its place
  INI_PUT("Net", "Port", "5000");     // a new section at the end
  INI_PUT("Net", "Host", "");         // a new key keeps its empty value
  EXPECT_EQ(INI_GET("Net", "Host"), "");
  EXPECT_EQ(INI_GET("Video", "Depth"), "NO_DATA");
  INI_OPEN(path("other.ini").c_str());
  EXPECT_EQ(readFile("settings.ini"),
            "[Video]\r\nWidth=1024\r\nMode=1\r\n[Sound]\r\nVolume=7\r\n[Net]\r\nPort=5000\r\nHost=\r\n");
}

// A put with an empty key and value removes a whole section. Removing "a" drops [A] and moves the
// last section [C] into its slot, giving C before B. Removing the missing section changes nothing,
// and the removal alone is enough to trigger a rewrite.
TEST_F(SettingsFileTest, RemovingASectionReachesTheFileOnItsOwn) {
  openSettings("[A]\nx=1\n[B]\ny=2\n[C]\nz=3\n");
  INI_PUT("a", "", "");
  INI_PUT("missing", "", "");
  INI_OPEN("");
  EXPECT_EQ(readFile("settings.ini"), "[C]\r\nz=3\r\n[B]\r\ny=2\r\n");
}

// A missing file raises no error code and opens as an empty table; the first put creates the file
// when the next open writes back.
TEST_F(SettingsFileTest, AMissingFileGivesAnEmptyTableAndIsCreatedByAChange) {
  INI_OPEN(path("new.ini").c_str());
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(INI_GET("A", "x"), "NO_DATA");
  INI_PUT("A", "x", "1");
  INI_OPEN("");
  EXPECT_EQ(readFile("new.ini"), "[A]\r\nx=1\r\n");
}

// EXPECT_EXIT runs the block in a child process, where APP_END writes the change back and exits
// with code 0; the parent then reads the file the child wrote.
TEST_F(SettingsFileTest, ChangedSettingsAreWrittenBackAtExit) {
  openSettings("[A]\nx=1\n");
  EXPECT_EXIT(
      {
        INI_PUT("A", "x", "2");
        APP_END();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readFile("settings.ini"), "[A]\r\nx=2\r\n");
}

// The opened file is remembered by where it was at open time. After the working folder moves back
// up, the write-back still reaches sub/relative.ini and makes nothing beside the test files.
TEST_F(SettingsFileTest, WriteBackGoesToTheFileThatWasOpenedAfterTheFolderChanges) {
  std::filesystem::create_directory(path("sub"));
  ASSERT_TRUE(ravelin::platform::ChangeDirectory(path("sub")));
  writeFile("sub/relative.ini", "[A]\nx=1\n");
  INI_OPEN("relative.ini");
  INI_PUT("A", "x", "2");
  ASSERT_TRUE(ravelin::platform::ChangeDirectory(path("")));
  INI_OPEN("");
  EXPECT_EQ(readFile("sub/relative.ini"), "[A]\r\nx=2\r\n");
  EXPECT_FALSE(std::filesystem::exists(path("relative.ini")));
}

// The carrier's pack holds GAME.INI, and "Config/game.ini" still finds it despite the folder and
// the case. A put to a packed or memory table changes the table but is never written to disk or
// into the memory block.
TEST_F(SettingsFileTest, SettingsComeFromThePackAndFromMemoryButAreNeverWrittenThere) {
  ravelin::files_test::Bytes carrier = ravelin::files_test::TextBytes("exe");
  ravelin::files_test::AppendHandPack(
      carrier, {{"GAME.INI", ravelin::files_test::TextBytes("[Video]\r\nWidth=640\r\n")}}, true);
  ravelin::files_test::WriteBytes(path("game"), carrier);
  ravelin::files::GeneralResolver().Reset(path("game"));
  INI_OPEN("Config/game.ini");
  EXPECT_EQ(INI_GET("video", "width"), "640");
  INI_PUT("Video", "Width", "800");
  INI_OPEN("");
  EXPECT_FALSE(std::filesystem::exists("Config/game.ini"));

  MemoryFile memory("[M]\nk=v\n");
  INI_OPEN(memory.name.c_str());
  EXPECT_EQ(INI_GET("m", "K"), "v");
  INI_PUT("M", "k", "changed");
  INI_OPEN("");
  std::shared_ptr<ravelin::files::MemoryBlock> block = ravelin::files::FindMemoryBlock(memory.id);
  EXPECT_EQ(std::string(block->begin(), block->end()), "[M]\nk=v\n");
}

TEST_F(SettingsFileTest, BinaryGarbageLoadsWithoutHarm) {
  ravelin::files_test::Bytes garbage = ravelin::files_test::MixedBytes(256 * 1024, 7);
  // Long runs without a line end, NULs, brackets and equals signs.
  for (std::size_t i = 0; i < garbage.size(); i += 97) garbage[i] = "\0[=\n\r;]"[i % 7];
  ravelin::files_test::WriteBytes(path("garbage.ini"), garbage);
  INI_OPEN(path("garbage.ini").c_str());
  // Whatever the reader kept must still hold its shape: no empty section, at most 1024 bytes of
  // key plus value, and no NUL inside a key.
  for (const ravelin::files::SettingsSection& section : ravelin::files::Settings().Sections()) {
    EXPECT_FALSE(section.keys.empty());
    for (const ravelin::files::SettingsKey& key : section.keys) {
      EXPECT_LE(key.key.size() + key.value.size(), 1024u);
      EXPECT_EQ(key.key.find('\0'), std::string::npos);
    }
  }
  EXPECT_EQ(INI_GET("no such", "key"), "NO_DATA");
}

}  // namespace
