// File channels: binary values, text lines from disk and memory, seeking,
// writers and appenders, and the two ways a misuse ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "program_files_fixture.h"

namespace {

using ravelin::files_test::MemoryFile;
using ravelin::files_test::ProgramFilesTest;

class FileChannelTest : public ProgramFilesTest {};

// Every line-reading case runs on a disk file and on a memory block of the
// same bytes: both must give the same lines.
enum class Source { Disk, Memory };

class ChannelLinesTest : public ProgramFilesTest, public ::testing::WithParamInterface<Source> {
 protected:
  // Opens channel 0 on the bytes, from the source under test.
  void openBytes(const std::string& bytes) {
    if (GetParam() == Source::Disk) {
      ASSERT_EQ(FILE_OPEN(0, writeFile("lines.txt", bytes).c_str(), 1), 1);
    } else {
      memory_ = std::make_unique<MemoryFile>(bytes);
      ASSERT_EQ(FILE_OPEN(0, memory_->name.c_str(), 1), 1);
    }
  }

 private:
  std::unique_ptr<MemoryFile> memory_;
};

TEST_P(ChannelLinesTest, LinesEndAtLfWithTheCrBeforeItDropped) {
  openBytes("ab\r\ncd");
  EXPECT_EQ(FILE_READ_LINE(0), "ab");
  EXPECT_EQ(FILE_POSITION(0), 4);
  EXPECT_EQ(FILE_READ_LINE(0), "cd");
  EXPECT_EQ(FILE_END(0), 1);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_READ_LINE(0), 3);
}

TEST_P(ChannelLinesTest, EmptyLinesLoneCrsAndTheNextReadStartRightAfterTheLineEnd) {
  openBytes("\n\r\nx\ry\nZ");
  EXPECT_EQ(FILE_READ_LINE(0), "");
  EXPECT_EQ(FILE_READ_LINE(0), "");
  EXPECT_EQ(FILE_READ_LINE(0), "x\ry");
  // The bytes read ahead of the line end were given back.
  EXPECT_EQ(FILE_READ_UBYTE(0), 'Z');
}

// A last line without line end comes back whole whatever its length,
// also when it fills its 64-byte reads exactly.
TEST_P(ChannelLinesTest, LastLineWithoutLineEndOfAnyLengthUpTo1024) {
  for (int length : {1, 63, 64, 65, 128, 640, 960, 1000, 1023, 1024}) {
    SCOPED_TRACE(length);
    const std::string last(static_cast<std::size_t>(length), 'q');
    openBytes("first\r\n" + last);
    EXPECT_EQ(FILE_READ_LINE(0), "first");
    RtString line = FILE_READ_LINE(0);
    EXPECT_EQ(line.Length(), static_cast<std::uint32_t>(length));
    EXPECT_EQ(line, last.c_str());
    EXPECT_EQ(FILE_END(0), 1);
  }
}

TEST_P(ChannelLinesTest, LongLineIsReadAs1024BytesThenTheRest) {
  std::string longLine;
  for (int i = 0; i < 1500; ++i) longLine += static_cast<char>('a' + i % 26);
  openBytes(longLine + "\r\nnext\r\n");
  EXPECT_EQ(FILE_READ_LINE(0), longLine.substr(0, 1024).c_str());
  EXPECT_EQ(FILE_POSITION(0), 1024);
  EXPECT_EQ(FILE_READ_LINE(0), longLine.substr(1024).c_str());
  EXPECT_EQ(FILE_READ_LINE(0), "next");
}

TEST_P(ChannelLinesTest, LineNumbersAndIntegersFollowTheTextConversions) {
  openBytes("2.5e1 apples\r\n-17x\r\nnone\r\n");
  EXPECT_EQ(FILE_READ_LINE_NUMBER(0), 25.0);
  EXPECT_EQ(FILE_READ_LINE_INT(0), -17);
  EXPECT_EQ(FILE_READ_LINE_INT(0), 0);
}

TEST_P(ChannelLinesTest, ANulInsideALineEndsTheString) {
  openBytes(std::string("ab\0cd\r\nef", 9));
  EXPECT_EQ(FILE_READ_LINE(0), "ab");
  EXPECT_EQ(FILE_READ_LINE(0), "ef");
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, ChannelLinesTest,
                         ::testing::Values(Source::Disk, Source::Memory),
                         [](const auto& info) { return info.param == Source::Disk ? "Disk" : "Memory"; });

TEST_F(FileChannelTest, BinaryValuesRoundTripLittleEndianInEveryWidth) {
  const std::string name = path("values.bin");
  ASSERT_EQ(FILE_OPEN(1, name.c_str(), 0), 1);
  FILE_WRITE_BYTE(1, 200);
  FILE_WRITE_UBYTE(1, -1);
  FILE_WRITE_WORD(1, 70000);  // low 16 bits: 4464
  FILE_WRITE_UWORD(1, -2);
  FILE_WRITE_LONG(1, 0x01020304);
  FILE_WRITE_ULONG(1, -1);
  FILE_WRITE_FLOAT(1, 0.1);
  FILE_WRITE_DOUBLE(1, -1.0 / 3.0);
  FILE_CLOSE(1);

  const ravelin::files_test::Bytes bytes = ravelin::files_test::ReadBytes(name);
  ASSERT_EQ(bytes.size(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8);
  EXPECT_EQ((ravelin::files_test::Bytes(bytes.begin() + 6, bytes.begin() + 10)),
            (ravelin::files_test::Bytes{4, 3, 2, 1}));

  ASSERT_EQ(FILE_OPEN(1, name.c_str(), 1), 1);
  EXPECT_EQ(FILE_READ_BYTE(1), -56);
  EXPECT_EQ(FILE_READ_UBYTE(1), 255);
  EXPECT_EQ(FILE_READ_WORD(1), 4464);
  EXPECT_EQ(FILE_READ_UWORD(1), 65534);
  EXPECT_EQ(FILE_READ_LONG(1), 0x01020304);
  EXPECT_EQ(FILE_READ_ULONG(1), -1);
  EXPECT_EQ(FILE_READ_FLOAT(1), static_cast<double>(0.1f));
  EXPECT_EQ(FILE_READ_DOUBLE(1), -1.0 / 3.0);
  EXPECT_EQ(FILE_END(1), 1);

  FILE_SEEK(1, 0, 0);
  EXPECT_EQ(FILE_READ_UBYTE(1), 200);  // the same byte read unsigned
}

TEST_F(FileChannelTest, TextWritesAddCrLfAndStringsWriteTheirBytesOnly) {
  ASSERT_EQ(FILE_OPEN(2, path("text.txt").c_str(), 0), 1);
  FILE_WRITE_STRING(2, "raw");
  FILE_WRITE_LINE(2, "");
  FILE_WRITE_LINE(2, "line");
  FILE_WRITE_LINE_NUMBER(2, 2.5);
  FILE_WRITE_LINE_NUMBER(2, 1.0 / 3.0);
  FILE_WRITE_LINE_INT(2, -42);
  FILE_CLOSE(2);
  EXPECT_EQ(readFile("text.txt"), "raw\r\nline\r\n2.5\r\n0.3333333333\r\n-42\r\n");
}

TEST_F(FileChannelTest, ReadStringStopsAtANulAndCountsBelowOneNeedNoChannel) {
  EXPECT_EQ(FILE_READ_STRING(9, 0), "");
  EXPECT_EQ(FILE_READ_STRING(-1, -5), "");
  ASSERT_EQ(FILE_OPEN(0, writeFile("s.bin", std::string("abc\0def", 7)).c_str(), 1), 1);
  EXPECT_EQ(FILE_READ_STRING(0, 7), "abc");
  EXPECT_EQ(FILE_POSITION(0), 7);
}

TEST_F(FileChannelTest, MemoryReadsCopyWhatIsLeftAndFailOnlyFromBeyondTheEnd) {
  MemoryFile memory("abc");
  ASSERT_EQ(FILE_OPEN(0, memory.name.c_str(), 1), 1);
  EXPECT_EQ(FILE_READ_STRING(0, 100), "abc");
  EXPECT_EQ(FILE_POSITION(0), 3);
  EXPECT_EQ(FILE_READ_LONG(0), 0);  // nothing left: the missing bytes read as 0
  FILE_SEEK(0, 1, 0);
  EXPECT_EQ(FILE_READ_LONG(0), 'b' | 'c' << 8);
  FILE_SEEK(0, 5, 0);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_READ_BYTE(0), 3);
}

TEST_F(FileChannelTest, SeekFromTheEndFromHereAndFromTheStart) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>(i);
  MemoryFile memory(hundred);
  for (const std::string& name : {writeFile("100.bin", hundred), memory.name}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(FILE_OPEN(3, name.c_str(), 1), 1);
    FILE_SEEK(3, -10, -1);
    EXPECT_EQ(FILE_POSITION(3), 90);
    EXPECT_EQ(FILE_READ_UBYTE(3), 90);
    FILE_SEEK(3, -21, 1);
    EXPECT_EQ(FILE_POSITION(3), 70);
    EXPECT_EQ(FILE_READ_UBYTE(3), 70);
    FILE_SEEK(3, 5, 0);
    EXPECT_EQ(FILE_READ_UBYTE(3), 5);
    EXPECT_EQ(FILE_END(3), 0);
    FILE_SEEK(3, 0, -1);
    EXPECT_EQ(FILE_END(3), 1);
  }
}

TEST_F(FileChannelTest, SeekBeforeTheStartOfAMemoryFileIsRefused) {
  MemoryFile memory("xyz");
  ASSERT_EQ(FILE_OPEN(0, memory.name.c_str(), 1), 1);
  FILE_SEEK(0, 1, 0);
  FILE_SEEK(0, -1000, 0);
  FILE_SEEK(0, -10, 1);
  FILE_SEEK(0, -4, -1);
  EXPECT_EQ(FILE_POSITION(0), 1);
  EXPECT_EQ(FILE_READ_UBYTE(0), 'y');
}

TEST_F(FileChannelTest, EndOfEmptyFilesAndOfWriters) {
  ASSERT_EQ(FILE_OPEN(0, writeFile("empty.txt", "").c_str(), 1), 1);
  EXPECT_EQ(FILE_END(0), 1);
  ASSERT_EQ(FILE_OPEN(1, path("out.txt").c_str(), 0), 1);
  FILE_WRITE_LINE(1, "something");
  EXPECT_EQ(FILE_END(1), 1);
  EXPECT_EQ(FILE_POSITION(1), 0);
  EXPECT_EQ(FILE_END(7), 1);
  EXPECT_EQ(FILE_END(8), 1);   // no such channel: read as a closed one, no error
  EXPECT_EQ(FILE_END(-1), 1);
  EXPECT_EQ(errorCode(), 0);
}

TEST_F(FileChannelTest, WriteReplacesAFileAndAppendCreatesOrExtendsOne) {
  writeFile("log.txt", "old contents that must go\r\n");
  ASSERT_EQ(FILE_OPEN(0, path("log.txt").c_str(), 0), 1);
  FILE_WRITE_LINE(0, "one");
  FILE_CLOSE(0);
  EXPECT_EQ(readFile("log.txt"), "one\r\n");

  ASSERT_EQ(FILE_OPEN(0, path("log.txt").c_str(), -1), 1);
  FILE_WRITE_LINE(0, "two");
  FILE_CLOSE(0);
  EXPECT_EQ(readFile("log.txt"), "one\r\ntwo\r\n");

  ASSERT_EQ(FILE_OPEN(0, path("new.txt").c_str(), -1), 1);
  FILE_WRITE_STRING(0, "fresh");
  FILE_CLOSE(0);
  EXPECT_EQ(readFile("new.txt"), "fresh");
}

// A writer on a link writes where the link leads, as a settings write-back
// does: the link stays, and the file keeps its mode. Every way to a file
// named for writing is tried: the link, a link to the link, a relative one.
TEST_F(FileChannelTest, WriteThroughALinkKeepsTheLinkAndTheFilesMode) {
  namespace fs = std::filesystem;
  fs::create_directory(path("real"));
  writeFile("real/secret.txt", "old");
  fs::permissions(path("real/secret.txt"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(path("real/secret.txt"), path("link"));
  fs::create_symlink("link", path("hop"));  // relative, resolved beside it
  for (const char* name : {"link", "hop"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(FILE_OPEN(0, path(name).c_str(), 0), 1);
    FILE_WRITE_STRING(0, (std::string("through ") + name).c_str());
    FILE_CLOSE(0);
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_TRUE(fs::is_symlink(path("hop")));
    EXPECT_EQ(readFile("real/secret.txt"), std::string("through ") + name);
    EXPECT_EQ(fs::status(path("real/secret.txt")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 1)
        << "a file left beside the target";
  }
}

TEST_F(FileChannelTest, FailedOpensReportErrorThreeWithoutEndingTheProgram) {
  MemoryFile memory("abc");
  std::string deadName;
  {
    MemoryFile released("gone");
    deadName = released.name;
  }
  struct Case {
    std::string name;
    int mode;
  };
  const Case cases[] = {
      {path("missing.txt"), 1},
      {"", 1},
      {path(""), 1},               // a folder is not a file to read
      {deadName, 1},                // a block that is no longer registered
      {"mem://     100.       1", 1},  // larger than any block of that id could be
      {memory.name, 0},             // memory files cannot be written
      {memory.name, -1},
      {path("no/such/folder.txt"), 0},
      {path("no/such/folder.txt"), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " mode " + std::to_string(c.mode));
    ravelin::Errors().errorCode = 0;
    EXPECT_EQ(FILE_OPEN(4, c.name.c_str(), c.mode), 0);
    EXPECT_EQ(errorCode(), 3);
  }
  // A name cut short by a NUL would open another file.
  writeFile("a", "x");
  RtString withNul = (path("a") + "?b").c_str();
  withNul.WritableBuffer(withNul.Length())[path("a").size()] = '\0';
  EXPECT_EQ(FILE_OPEN(4, withNul, 1), 0);
  EXPECT_EQ(FILE_OPEN(4, withNul, 0), 0);
}

TEST_F(FileChannelTest, NamesWithBackslashesReachTheSameFile) {
  std::filesystem::create_directory(path("sub"));
  writeFile("sub/in.txt", "hello\r\n");
  std::string name = path("sub") + "\\in.txt";
  ASSERT_EQ(FILE_OPEN(0, name.c_str(), 1), 1);
  EXPECT_EQ(FILE_READ_LINE(0), "hello");
}

TEST_F(FileChannelTest, MemoryChannelKeepsReadingAfterItsBlockIsReleased) {
  auto memory = std::make_unique<MemoryFile>("still here\r\n");
  ASSERT_EQ(FILE_OPEN(0, memory->name.c_str(), 1), 1);
  memory.reset();  // what the resolver's next lookup does to its last block
  EXPECT_EQ(FILE_READ_LINE(0), "still here");
}

TEST_F(FileChannelTest, ReadsPackedFilesByTheirPlainNames) {
  ravelin::files_test::Bytes carrier = ravelin::files_test::TextBytes("carrier bytes");
  ravelin::files_test::AppendHandPack(
      carrier, {{"LEVEL.TXT", ravelin::files_test::TextBytes("packed line\r\nsecond")}}, false);
  ravelin::files_test::WriteBytes(path("game"), carrier);
  ravelin::files::GeneralResolver().Reset(path("game"));
  ASSERT_EQ(FILE_OPEN(0, "data/level.txt", 1), 1);
  EXPECT_EQ(FILE_READ_LINE(0), "packed line");
  // The next lookup releases the unpacked block; the channel still reads it.
  ravelin::files::GeneralResolver().Resolve("other.txt", true);
  EXPECT_EQ(FILE_READ_LINE(0), "second");
}

TEST_F(FileChannelTest, FreeChannelSkipsEveryOpenChannelMemoryReadersIncluded) {
  MemoryFile memory("m");
  EXPECT_EQ(FILE_FREE_CHANNEL(), 0);
  ASSERT_EQ(FILE_OPEN(0, memory.name.c_str(), 1), 1);
  EXPECT_EQ(FILE_FREE_CHANNEL(), 1);
  for (int channel = 1; channel < 8; ++channel) {
    ASSERT_EQ(FILE_OPEN(channel, path("f" + std::to_string(channel)).c_str(), 0), 1);
  }
  EXPECT_EQ(FILE_FREE_CHANNEL(), -1);
  FILE_CLOSE(5);
  FILE_CLOSE(5);  // closing twice is harmless
  EXPECT_EQ(FILE_FREE_CHANNEL(), 5);
}

TEST_F(FileChannelTest, ChannelNumbersOutsideZeroToSevenEndTheProgramWithErrorSeven) {
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_CLOSE(8), 7);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_READ_BYTE(-1), 7);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_OPEN(100, "x", 1), 7);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_POSITION(8), 7);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_WRITE_LINE(12, "x"), 7);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_READ_STRING(8, 1), 7);
}

TEST_F(FileChannelTest, ReadAndWriteFailuresEndTheProgramWithErrorThree) {
  MemoryFile memory("abc");
  writeFile("three.bin", "abc");
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_READ_BYTE(0), 3);  // closed
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_WRITE_BYTE(0, 1), 3);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(FILE_READ_LINE(0), 3);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(
      {
        FILE_OPEN(0, path("three.bin").c_str(), 1);
        FILE_READ_LONG(0);  // 3 bytes on disk are not 4
      },
      3);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(
      {
        FILE_OPEN(0, path("three.bin").c_str(), 1);
        FILE_READ_STRING(0, 2000000000);  // more than the file holds, without reserving it
      },
      3);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(
      {
        FILE_OPEN(0, path("three.bin").c_str(), 1);
        FILE_WRITE_BYTE(0, 1);  // a reader cannot write
      },
      3);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(
      {
        FILE_OPEN(0, memory.name.c_str(), 1);
        FILE_WRITE_LINE(0, "x");
      },
      3);
  EXPECT_PROGRAM_ENDS_WITH_ERROR(
      {
        FILE_OPEN(0, path("append.txt").c_str(), -1);
        FILE_READ_BYTE(0);  // an appender cannot read
      },
      3);
}

}  // namespace
