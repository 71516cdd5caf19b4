// Single-call file utilities: size, existence, folders, copy and delete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "program_files_fixture.h"

namespace {

using ravelin::files_test::MemoryFile;
using ravelin::files_test::ProgramFilesTest;

// Writes beyond 4096 bytes fail instead of ending the process.
void LimitFileSizeTo4096() {
  // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of killing the
  // process with that signal, so the copy gets the chance to report error 3 and delete its
  // destination.
  signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limits are both 4096 bytes, so the process cannot raise them again. The limit
  // holds for the whole process, which is why it is only ever set inside an EXPECT_EXIT child.
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
}

class FileUtilityTest : public ProgramFilesTest {
 protected:
  // The name of a block that was registered and then released when the MemoryFile left scope: it
  // has the form of a memory name but resolves to nothing.
  std::string deadMemoryName() {
    MemoryFile released("gone");
    return released.name;
  }
};

TEST_F(FileUtilityTest, SizeOfDiskAndMemoryFilesAndErrorThreeForWhatIsNotThere) {
  MemoryFile memory("12345");
  struct Case {
    std::string name;
    RtInt size;
    int error;
  };
  const Case cases[] = {
      {writeFile("seven.txt", "1234567"), 7, 0},
      {writeFile("empty.txt", ""), 0, 0},
      {memory.name, 5, 0},
      {path("missing.txt"), 0, 3},
      {path(""), 0, 3},  // a folder
      {deadMemoryName(), 0, 3},
      {"", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to 99 before each call, so an expected 0 afterwards shows that FILE_SIZE clears the code
    // on success rather than just leaving it alone.
    ravelin::Errors().errorCode = 99;
    EXPECT_EQ(FILE_SIZE(c.name.c_str()), c.size);
    EXPECT_EQ(errorCode(), c.error);
  }
}

TEST_F(FileUtilityTest, ExistsAndIsDirTellFilesFoldersAndLiveMemoryFilesApart) {
  MemoryFile memory("m");
  struct Case {
    std::string name;
    RtInt exists, isDir;
  };
  const Case cases[] = {
      {writeFile("file.txt", "x"), 1, 0},
      {path(""), 0, 1},
      {path("missing"), 0, 0},
      {memory.name, 1, 0},
      {deadMemoryName(), 0, 0},  // a name of a released block is no file
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A memory name exists only while its block is still registered, and only the folder answers 1
    // to FILE_IS_DIR.
    EXPECT_EQ(FILE_EXISTS(c.name.c_str()), c.exists);
    EXPECT_EQ(FILE_IS_DIR(c.name.c_str()), c.isDir);
  }
}

TEST_F(FileUtilityTest, DirCreateMakesOneLevelAndDeleteRemovesFilesOnly) {
  EXPECT_EQ(DIR_CREATE(path("saves").c_str()), 1);
  // Creating a folder that is already there answers 0.
  EXPECT_EQ(DIR_CREATE(path("saves").c_str()), 0);
  EXPECT_EQ(DIR_CREATE(path("a/b").c_str()), 0);  // no parents
  EXPECT_EQ(FILE_IS_DIR(path("saves").c_str()), 1);

  writeFile("saves/slot1.dat", "x");
  // The backslash is read as a separator, so this deletes the file written with a slash. The
  // second delete then finds nothing and answers 0.
  EXPECT_EQ(FILE_DELETE((path("saves") + "\\slot1.dat").c_str()), 1);
  EXPECT_EQ(FILE_DELETE(path("saves/slot1.dat").c_str()), 0);
  // A folder and a memory name are both refused with 0 rather than deleted.
  EXPECT_EQ(FILE_DELETE(path("saves").c_str()), 0);
  MemoryFile memory("m");
  EXPECT_EQ(FILE_DELETE(memory.name.c_str()), 0);
}

TEST_F(FileUtilityTest, CopyTakesDiskAndMemorySourcesWholeInAnyLength) {
  std::string big;
  // 3 * 4096 + 17 = 12305 bytes, a length that is not a multiple of 4096, with varied byte values
  // from i * 7 cut to a char.
  for (int i = 0; i < 3 * 4096 + 17; ++i) big += static_cast<char>(i * 7);
  writeFile("big.bin", big);
  writeFile("dest.bin", "older and longer contents than the copy will have, by far");
  FILE_COPY(path("big.bin").c_str(), path("dest.bin").c_str());
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(readFile("dest.bin"), big);

  MemoryFile memory("from memory");
  FILE_COPY(memory.name.c_str(), path("mem.txt").c_str());
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(readFile("mem.txt"), "from memory");

  // An empty source still has to create its destination, shown by FILE_EXISTS answering 1.
  writeFile("empty.txt", "");
  FILE_COPY(path("empty.txt").c_str(), path("empty copy.txt").c_str());
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(FILE_EXISTS(path("empty copy.txt").c_str()), 1);

  // Onto itself: the new file is filled from the old one still open.
  FILE_COPY(path("big.bin").c_str(), path("big.bin").c_str());
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(readFile("big.bin"), big);
}

TEST_F(FileUtilityTest, CopyThatCannotStartReportsErrorThreeAndLeavesTheDestination) {
  writeFile("keep.txt", "keep me");
  MemoryFile memory("m");
  // A missing file, a released block and a folder all fail to open as sources. keep.txt must keep
  // its bytes, so the destination must not be touched before the source has opened.
  const std::string sources[] = {path("missing.txt"), deadMemoryName(), path("")};
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    ravelin::Errors().errorCode = 0;
    FILE_COPY(source.c_str(), path("keep.txt").c_str());
    EXPECT_EQ(errorCode(), 3);
    EXPECT_EQ(readFile("keep.txt"), "keep me");
  }
  ravelin::Errors().errorCode = 0;
  // A memory name cannot be written and a destination in a missing folder cannot be created; both
  // report 3.
  FILE_COPY(path("keep.txt").c_str(), memory.name.c_str());
  EXPECT_EQ(errorCode(), 3);
  ravelin::Errors().errorCode = 0;
  FILE_COPY(path("keep.txt").c_str(), path("no/folder/x").c_str());
  EXPECT_EQ(errorCode(), 3);
}

TEST_F(FileUtilityTest, AbandonedCopyDeletesTheDestinationAndReportsErrorThree) {
  // 12288 bytes, three times the 4096-byte limit set in the child, so the writes fail part way
  // through.
  writeFile("large.bin", std::string(3 * 4096, 'z'));
  const std::string destination = path("partial.bin");
  // In a child, so the file-size limit does not outlive the test: writes past
  // 4096 bytes fail half way through the copy.
  EXPECT_EXIT(
      {
        LimitFileSizeTo4096();
        FILE_COPY(path("large.bin").c_str(), destination.c_str());
        std::exit(ravelin::Errors().errorCode == 3 && !std::filesystem::exists(destination) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileUtilityTest, PathToSlashesTurnsEveryBackslashInPlace) {
  // In the source, "\\\\" is two backslashes; both become slashes, giving the "//" in the result.
  // The conversion changes the RtString in place.
  RtString text = "C:\\games\\\\save/slot.dat";
  PATH_TO_SLASHES(text);
  EXPECT_EQ(text, "C:/games//save/slot.dat");
  RtString empty;
  PATH_TO_SLASHES(empty);
  EXPECT_EQ(empty, "");
}

}  // namespace
